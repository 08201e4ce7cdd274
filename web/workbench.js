// The workbench: the design as a form beside its dimension drawing, its valve events, ovals
// and curves worked out again on every change by the engine in workers of its own (two for
// the table and ovals, a share of the notches each; one for the full gear and drawing and
// then the curves over the whole range of the lift arm; one for the moving picture), undo
// and redo, a pinned reference design to compare with, and the data file it shares with the
// classic program. This file wires the parts together.
import {
  Engine, TableEngines, curvesRequest, setupRequest, tableRequest,
} from './workbench-engine.js';
import { setUpFiles } from './workbench-files.js';
import {
  buildForm, clearFaults, convert, convertCompanions, findTopInputs, inputs, lightField,
  nudgeValue, readField, showButtons, showDesign, showFault,
} from './workbench-form.js';
import { busy as pictureBusy, follow as followPicture, wirePicture } from './workbench-picture.js';
import { drawCurves, drawOvals } from './workbench-plots.js';
import { showSetup, showTable } from './workbench-results.js';
import {
  LENGTHS, canRedo, canUndo, copy, keep, moveTo, record, state,
} from './workbench-state.js';

const $ = (id) => document.getElementById(id);
const timings = [];
window.workbenchTimings = timings;

// ---- asking the engine --------------------------------------------------------------------

const tableEngine = new TableEngines(answered);
const curveEngine = new Engine((answer, context) => (context.slot === 'setup' ? setupAnswered : curvesAnswered)(answer, context), ['setup', 'curves']);

// The table and ovals alone in their workers, so that nothing delays them, and beside them
// the setup's full gear and the drawing; the curves and the moving picture later. Each study
// is numbered: what comes apart from the table is shown only with the table of its own
// design.
let studies = 0;
function study() {
  const design = copy(state.design);
  const number = ++studies;
  tableEngine.ask(design, { input: state.lastInput, design, number });
  curveEngine.ask(setupRequest(design), { slot: 'setup', input: state.lastInput, number });
}

// Once the table is shown, the curves and the picture of that design: started then, they
// take no processor from the table.
let further = false;  // asked for once the table's frame is painted
function studyFurther(context) {
  curveEngine.ask(curvesRequest(context.design), { slot: 'curves', input: context.input, number: context.number });
  followPicture(context.design);
}

// Why the design cannot be worked out at any of its notches: at each a solver gave up in
// its revolution or a joint missed its place (null when it can at one at least). A gear that
// goes together at some notches and not at others (one beyond where it stops, a cut-off it
// cannot give) says so in the rows of those notches instead.
function assemblyFault(answer) {
  const notches = answer.notches.filter((n) => n.angle !== null);
  if (!notches.length || !notches.every((n) => n.fault)) return null;
  const notch = notches[0];
  const where = `at lift-arm angle ${Number(notch.angle.toFixed(3))}`;
  const crank = /^at (crank angle -?\d+: .*)$/.exec(notch.fault);
  return `the gear cannot be assembled ${where}, ${crank ? crank[1] : notch.fault}`;
}

function answered(answer, context) {
  if (context.fieldsOnly) { state.fields = answer.fields; buildForm(answer.fields); return; }
  clearFaults();
  const results = $('wb-results');
  const error = answer.status === 0 ? assemblyFault(answer) : answer.error;
  if (error) {
    results.classList.add('stale');
    $('wb-status').textContent = `The results greyed out are of the last design that could be worked out: ${error}`;
    showFault(answer.field || state.lastEdited, error);
    if (!state.answer) $('wb-status').textContent = error;
    return;
  }
  results.classList.remove('stale');
  if ($('wb-status').textContent) $('wb-status').textContent = '';
  state.answer = answer;
  state.answerDesign = context.design;
  state.shown = context.number;
  for (const number of setups.keys()) if (number < state.shown) setups.delete(number);
  render();
  const setup = shownSetup();
  requestAnimationFrame((frame) => {
    if (context.input) timings.push({ kind: 'table', input: context.input, frame, engine: context.engine });
    if (context.input && setup) timings.push({ kind: 'setup', input: context.input, frame });
    if (!window.workbench.readyAt) window.workbench.readyAt = frame;  // from the page's navigation
    document.body.dataset.workbench = 'ready';
    // After the frame that shows the table: asking for them costs the page time of its own.
    further = true;
    setTimeout(() => {
      further = false;
      if (context.number === state.shown) studyFurther(context);
    });
  });
}

// The setup's full gear and the drawing of a design: shown with its table, kept until then.
const setups = new Map();  // by the number of the study
function setupAnswered(answer, context) {
  if (answer.status !== 0) return;
  setups.set(context.number, answer);
  if (context.number !== state.shown) return;
  showSetupAnswer();
  requestAnimationFrame((frame) => { if (context.input) timings.push({ kind: 'setup', input: context.input, frame }); });
}

const shownSetup = () => setups.get(state.shown) || null;

function showSetupAnswer() {
  showSetup(state.answer, shownSetup());
  drawLater();
}

// The drawing of the design shown, once the frame of the figures is painted: parsing it
// takes longer than the table and ovals together, and it is not what typing waits for.
let drawn = null;  // the drawing shown, drawn again only when it changes
let drawing = false;  // a drawing waits for its turn
function drawLater() {
  drawing = true;
  requestAnimationFrame(() => setTimeout(() => {
    drawing = false;
    const setup = shownSetup();
    if (!setup || setup.drawing === drawn) return;
    drawn = setup.drawing;
    $('wb-drawing').innerHTML = drawn;
    lightField(document.activeElement && document.activeElement.name);
  }));
}

function curvesAnswered(answer, context) {
  if (context.number !== state.shown) return;  // a newer design's curves are on their way
  if (answer.status !== 0) { state.curves = null; $('wb-curves').textContent = `No curves: ${answer.error}`; return; }
  state.curves = answer;
  drawCurves();
  requestAnimationFrame((frame) => { if (context.input) timings.push({ kind: 'curves', input: context.input, frame }); });
}

function render() {
  const answer = state.answer;
  showSetupAnswer();
  showButtons();
  showTable(answer);
  drawOvals();
}

// ---- changes of the design ----------------------------------------------------------------

// The design as it now is worked out again, kept in storage and shown in the form. The
// engine is asked first, so that it works while the page does the rest.
function workOut() {
  study();
  keep();
  showDesign();
}

// A change of the design: kept in the history, then worked out.
function changed(name, coalesce, units = null) {
  record(name, coalesce, units);
  workOut();
}

function travel(to) {
  const from = moveTo(to);
  if (from) {
    convertCompanions(from, state.unit);
    studyReference();
  }
  workOut();
}

function readForm(event) {
  const name = readField(event.target);
  if (name === null) return;
  state.lastInput = event.timeStamp;
  changed(name, event.type === 'input');
}

function nudge(name, by) {
  if (!nudgeValue(name, by)) return;
  state.lastInput = performance.now();
  changed(name, false);
}

// The unit chosen. With "convert the design" ticked, a design in inches or millimetres is
// converted to the other; a design of no unit has no lengths in a unit to convert from (nor,
// to no unit, one to convert to), so its figures stay as they are, read in the unit chosen,
// and the note beside the unit says so.
function unitChosen(to) {
  const from = state.unit;
  const convertAsked = $('wb-convert').checked && from !== to;
  const words = { in: 'inches', mm: 'millimetres' };
  $('wb-unit-note').textContent = !convertAsked || (from && to) ? ''
    : from ? `Not converted: there is no unit to convert to; the lengths, in ${words[from]} until now, are now of no unit.`
      : `Not converted: the design had no unit to convert from; its lengths are now read as ${words[to]}.`;
  if (convertAsked && from && to) {
    if (convert(to)) {
      state.unit = to;
      convertCompanions(from, to);
      changed('unit', false, { from, to });
      studyReference();
      return;
    }
    $('wb-unit').value = from;
    $('wb-status').textContent = 'The design is not converted: it has a length the engine has not worked out yet.';
    return;
  }
  state.unit = to;
  workOut();
}

function pin() {
  if (!state.answer) return;
  state.reference = { design: copy(state.answerDesign), answer: state.answer, curves: state.curves };
  keep();
  render();
  drawCurves();
}

// The pinned reference worked out again at the notches now chosen, so that its rows stand
// beside the same notches of the design.
// A reference converted to another unit has its curves worked out again as well, after its
// table. Answers of a reference since replaced are dropped.
const referenceEngine = new Engine((answer, context) => {
  const reference = state.reference;
  if (answer.status !== 0 || !reference || context.design !== reference.design) return;
  if (context.curves) {
    reference.curves = answer;
    keep();
    drawCurves();
    return;
  }
  reference.answer = answer;
  keep();
  if (state.answer) render();
  if (!reference.curves) {
    referenceEngine.ask(curvesRequest(reference.design),
      { curves: true, design: reference.design });
  }
});

function studyReference() {
  const reference = state.reference;
  if (reference) referenceEngine.ask(tableRequest(reference.design), { design: reference.design });
}

function unpin() {
  state.reference = null;
  keep();
  render();
  drawCurves();
}

// ---- wiring -------------------------------------------------------------------------------

function wireForm() {
  const form = $('wb-form');
  form.addEventListener('input', (event) => {
    if (event.target.closest('#wb-fields') || event.target === inputs.title) readForm(event);
  });
  form.addEventListener('change', (event) => {
    if (event.target === inputs.piston) readForm(event);
    if (event.target.id === 'wb-unit') unitChosen(event.target.value);
  });
  $('wb-notches').addEventListener('change', (event) => {
    state.notches = event.target.value;
    keep();
    study();
    studyReference();
  });
  form.addEventListener('submit', (event) => event.preventDefault());
  form.addEventListener('keydown', (event) => {
    const name = event.target.name;
    if ((event.key === 'ArrowUp' || event.key === 'ArrowDown') && LENGTHS.includes(name)) {
      event.preventDefault();
      nudge(name, event.key === 'ArrowUp' ? 1 : -1);
    }
  });
  form.addEventListener('click', (event) => {
    const button = event.target.closest('.wb-nudge');
    if (button) nudge(button.closest('.wb-field').dataset.field, Number(button.dataset.by));
  });
  form.addEventListener('focusin', (event) => lightField(event.target.name));
  // Typing on in one field is one step of the history until the field is left.
  form.addEventListener('focusout', () => { state.lastField = null; });
  // A tap too, where a touch screen gives no pointer to hover with. Pointing only lights the
  // field while a box has the keys, so that the mouse passing by never sends typing elsewhere.
  // A tap goes by its click alone: the mouse's hover a browser plays out before it would move
  // the page to the field, and the tap's own click then land on what came under the finger.
  const focusDimension = (event) => {
    const dimension = event.target.closest && event.target.closest('.dimension');
    if (!dimension || !inputs[dimension.dataset.field]) return;
    if (event.type === 'pointerover' && event.pointerType !== 'mouse') return;
    if (event.type === 'pointerover' && document.activeElement.matches('input:not([type=checkbox])')) lightField(dimension.dataset.field);
    else inputs[dimension.dataset.field].focus();
  };
  $('wb-drawing').addEventListener('pointerover', focusDimension);
  $('wb-drawing').addEventListener('click', focusDimension);
}

function wireHistory() {
  document.addEventListener('keydown', (event) => {
    // The tuner's buttons too: Ctrl+Z after "Apply" takes the tuned set back.
    if (!event.target.closest || !event.target.closest('#workbench, #tune-panel button')) return;
    if (!(event.ctrlKey || event.metaKey)) return;
    // The notches are no step of the design's history: Ctrl+Z there takes back the typing in
    // the box, rather than throw it away and undo a dimension.
    if (event.target === $('wb-notches')) return;
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey && canUndo()) { event.preventDefault(); travel(state.at - 1); }
    else if (((key === 'z' && event.shiftKey) || key === 'y') && canRedo()) { event.preventDefault(); travel(state.at + 1); }
  });
  $('wb-undo').addEventListener('click', () => canUndo() && travel(state.at - 1));
  $('wb-redo').addEventListener('click', () => canRedo() && travel(state.at + 1));
  $('wb-revert').addEventListener('click', () => { state.design = copy(state.loaded); changed('revert', false); });
  $('wb-pin').addEventListener('click', pin);
  $('wb-unpin').addEventListener('click', unpin);
}

// The two views of the page: the workbench first, the classic program one click away.
function showView(view) {
  document.body.classList.toggle('classic-view', view === 'classic');
  document.body.classList.toggle('workbench-view', view !== 'classic');
  $('view-workbench').setAttribute('aria-pressed', String(view !== 'classic'));
  $('view-classic').setAttribute('aria-pressed', String(view === 'classic'));
}

// The address says which view is open (#classic), so that a link or a reload keeps it.
function wireViews() {
  const viewOfAddress = () => showView(location.hash === '#classic' ? 'classic' : 'workbench');
  $('view-workbench').addEventListener('click', () => { history.replaceState(null, '', '#workbench'); viewOfAddress(); });
  $('view-classic').addEventListener('click', () => { history.replaceState(null, '', '#classic'); viewOfAddress(); });
  window.addEventListener('hashchange', viewOfAddress);
  viewOfAddress();
}

wireForm();
wireHistory();
wirePicture();
setUpFiles({ loaded: () => changed('load', false) });
wireViews();
window.workbench = {
  state, study, travel, showView,
  // Another design made the design (the tuner's Apply): one step of the history.
  adopt: (design, name) => { state.design = design; changed(name, false); },
  engineBusy: () => further || tableEngine.busy || curveEngine.busy || referenceEngine.busy || pictureBusy() || drawing,
};
findTopInputs();
tableEngine.askOne({ fields: true, angles: [0] }, { fieldsOnly: true });
study();
