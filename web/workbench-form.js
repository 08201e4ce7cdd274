// The form of the design: built from the engine's field table (each dimension with its
// meaning and sign), showing the design, nudging a length by the chosen step, converting
// the design between inches and millimetres, and marking a fault at its field.
import { addTuneControls } from './tune-fields.js';
import { LENGTHS, canRedo, canUndo, copy, state } from './workbench-state.js';

const $ = (id) => document.getElementById(id);
const MM_PER_INCH = 25.4;

export const inputs = {};

export function buildForm(fields) {
  const table = $('wb-fields');
  table.textContent = '';
  for (const field of fields) {
    // A form of its own: a browser that looks over a form's fields on every keystroke (for
    // its autofill) then looks over one row's. The value box opens a phone's full keyboard:
    // its number pad has no minus, slash or space, so "-1 3/16" could not be typed there.
    const row = document.createElement('form');
    row.className = 'wb-field';
    row.autocomplete = 'off';
    row.dataset.field = field.name;
    row.innerHTML = `<label for="wb-${field.name}"><code>${field.name}</code></label>
      <span class="wb-entry"><button type="button" class="wb-nudge" data-by="-1" tabindex="-1" aria-label="less">−</button><input id="wb-${field.name}" name="${field.name}" autocomplete="off" spellcheck="false"><button type="button" class="wb-nudge" data-by="1" tabindex="-1" aria-label="more">+</button><span class="wb-unit"></span></span>
      <span class="wb-meaning">${field.meaning}; ${field.sign}</span>
      <span class="wb-fault" role="alert"></span>`;
    table.append(row);
    inputs[field.name] = row.querySelector('input');
  }
  // The tuner's tick and range box at each row, shown while the tuner is open.
  addTuneControls(table, lightField);
  findTopInputs();
  showDesign();
}

export function findTopInputs() {
  inputs.title = $('wb-title');
  inputs.piston = $('wb-piston');
}

// Only what differs is written: a keystroke then changes nothing in the page but its own box,
// and the frame that shows it costs little.
const put = (element, property, value) => {
  if (element[property] !== value) element[property] = value;
};

export function showDesign() {
  for (const name of LENGTHS) if (inputs[name]) put(inputs[name], 'value', String(state.design.values[name]));
  put(inputs.title, 'value', state.design.title);
  put(inputs.piston, 'value', String(state.design.piston));
  put($('wb-unit'), 'value', state.unit);
  for (const mark of document.querySelectorAll('.wb-unit')) put(mark, 'textContent', state.unit);
  put($('wb-step'), 'textContent', state.unit === 'mm' ? '0.1 mm' : '1/64 in');
  put($('wb-notches'), 'value', state.notches);
  showButtons();
}

// Undo, redo, revert and unpin, each only while it has something to act on. One turned off
// while it has the focus hands the focus to its partner, so that the keyboard keeps its place
// (and Ctrl+Z its reach) after the last undo, redo, revert or unpin.
export function showButtons() {
  const edited = JSON.stringify(copy(state.design)) !== JSON.stringify(copy(state.loaded));
  const buttons = [['wb-undo', canUndo(), 'wb-redo'], ['wb-redo', canRedo(), 'wb-undo'],
    ['wb-revert', edited, 'wb-undo'], ['wb-unpin', Boolean(state.reference), 'wb-pin']];
  const had = document.activeElement;
  for (const [id, on] of buttons) $(id).disabled = !on;
  for (const [id, on, partner] of buttons) if (!on && had === $(id)) $(partner).focus();
}

// The field an input event changed, read into the design; null when it is not one of the
// design's fields.
export function readField(target) {
  if (target === inputs.title) state.design.title = target.value;
  else if (target === inputs.piston) state.design.piston = Number(target.value);
  else if (target.name && LENGTHS.includes(target.name)) state.design.values[target.name] = target.value;
  else return null;
  return target.name || target.id;
}

// A length one step up or down, from its value as typed or, when that is a fraction the
// page cannot read itself, as the engine read it in the last answer. False when there is
// no value to step from.
export function nudgeValue(name, by) {
  const answerSet = state.answer && state.answer.set;
  let value = Number(state.design.values[name]);
  if (!Number.isFinite(value)) value = answerSet ? answerSet[name] : NaN;
  if (!Number.isFinite(value)) return false;
  const step = state.unit === 'mm' ? 0.1 : 1 / 64;
  const next = Math.round((value + by * step) / step) * step;
  state.design.values[name] = String(Number(next.toFixed(6)));
  return true;
}

// Every length of the design from inches to millimetres or back, as the engine read them:
// only from an answer of the lengths now in the form, or a length typed since would be lost.
export function convert(to) {
  const from = state.unit;
  if (!state.answer || state.answer.status !== 0 || from === to || !from || !to) return false;
  if (LENGTHS.some((name) => state.answerDesign.values[name] !== state.design.values[name])) return false;
  const factor = to === 'mm' ? MM_PER_INCH : 1 / MM_PER_INCH;
  for (const name of LENGTHS)
    state.design.values[name] = String(Number((state.answer.set[name] * factor).toFixed(6)));
  return true;
}

// The loaded set and the pinned reference into the unit the design was converted to, so
// that Revert gives the loaded set in the design's unit and the reference is compared like
// with like. The reference's lengths as the engine read them; its figures are to be worked
// out again.
export function convertCompanions(from, to) {
  if (!from || !to || from === to) return;
  const factor = to === 'mm' ? MM_PER_INCH : 1 / MM_PER_INCH;
  const scale = (values, read) => {
    for (const name of LENGTHS) {
      const value = read ? read[name] : Number(values[name]);
      if (Number.isFinite(value)) values[name] = String(Number((value * factor).toFixed(6)));
    }
  };
  scale(state.loaded.values);
  if (state.reference) {
    const design = copy(state.reference.design);
    scale(design.values, state.reference.answer && state.reference.answer.set);
    state.reference = { design, answer: null, curves: null };
  }
}

export function clearFaults() {
  for (const row of document.querySelectorAll('.wb-field.fault, .wb-top.fault')) row.classList.remove('fault');
  for (const fault of document.querySelectorAll('.wb-fault')) put(fault, 'textContent', '');
}

// The rows of the form's own fields, by the name the engine gives a fault (the notches are
// the request's "angles").
const TOP_ROWS = { title: 'wb-title-row', piston: 'wb-piston-row', angles: 'wb-notches-row' };

export function showFault(field, why) {
  const row = TOP_ROWS[field] ? $(TOP_ROWS[field])
    : document.querySelector(`.wb-field[data-field="${field}"]`);
  if (!row) { $('wb-status').textContent = why; return; }
  row.classList.add('fault');
  row.querySelector('.wb-fault').textContent = why;
}

// The drawing and the fields find each other: a field's dimension is lit while it has the
// focus.
export function lightField(name) {
  for (const lit of document.querySelectorAll('#wb-drawing .dimension.lit')) lit.classList.remove('lit');
  for (const row of document.querySelectorAll('.wb-field.lit')) row.classList.remove('lit');
  if (!name) return;
  const dimension = document.querySelector(`#wb-drawing .dimension[data-field="${name}"]`);
  if (dimension) dimension.classList.add('lit');
  const row = document.querySelector(`.wb-field[data-field="${name}"]`);
  if (row) row.classList.add('lit');
}
