// The tuner's choice at the workbench's own fields: while the tuner is open, each field's row
// has a "vary" tick and a range box (LO:HI, ±P % of the dimension's value, or empty for the
// tuner's ±10 %), the drawing marks the varied dimensions (a click on one ticks or unticks
// it), and after a run each varied field shows its tuned value and whether it ended on an
// edge of its range. The choice is kept in the browser's storage between visits.

const STORE = 'walschaerts-tuner';
// The tuner's own default dimensions, in its order: its search starts from them.
export const DEFAULT_VARIED = ['ao', 'ro', 'pr', 'qt', 'qf', 'fa', 'pk', 'ka'];

const stored = (() => {
  try { return JSON.parse(localStorage.getItem(STORE)) || {}; } catch { return {}; }
})();
const choice = {
  open: Boolean(stored.open),
  varied: new Set(Array.isArray(stored.varied) ? stored.varied : DEFAULT_VARIED),
  ranges: stored.ranges && typeof stored.ranges === 'object' ? { ...stored.ranges } : {},
};

function keep() {
  try {
    localStorage.setItem(STORE, JSON.stringify({ open: choice.open, varied: [...choice.varied],
      ranges: choice.ranges }));
  } catch { /* storage full or refused: the choice lasts as long as the page */ }
  document.dispatchEvent(new CustomEvent('tunechoice'));
}

let pinned = new Set();  // the varied dimensions the last tuning left on an edge of their range

const rowOf = (name) => document.querySelector(`#wb-fields .wb-field[data-field="${name}"]`);
const fieldNames = () => [...document.querySelectorAll('#wb-fields .wb-field')].map((row) => row.dataset.field);

// The varied dimensions' lines in the drawing, which is drawn afresh on every change.
function markDrawing() {
  for (const dimension of document.querySelectorAll('#wb-drawing .dimension')) {
    dimension.classList.toggle('varied', choice.varied.has(dimension.dataset.field));
  }
}

function showChoice(name) {
  const row = rowOf(name);
  if (!row) return;
  row.classList.toggle('varied', choice.varied.has(name));
  row.querySelector('.wb-vary').checked = choice.varied.has(name);
  row.querySelector('.wb-range').value = choice.ranges[name] || '';
}

function setVaried(name, varied) {
  if (varied) choice.varied.add(name); else choice.varied.delete(name);
  keep();
  showChoice(name);
  markDrawing();
}

// Gives every row of the form its tuner controls; called once the form's rows are built.
// `light` lights a field's row and its dimension, as the field's own focus does.
export function addTuneControls(fields, light) {
  fields.addEventListener('focusin', (event) => {
    if (event.target.closest('.wb-tune')) light(event.target.closest('.wb-field').dataset.field);
  });
  // Ctrl+Z in a range box takes back the typing there, not a change of the design.
  fields.addEventListener('keydown', (event) => {
    if (event.target.classList.contains('wb-range') && (event.ctrlKey || event.metaKey)) event.stopPropagation();
  });
  for (const row of fields.querySelectorAll('.wb-field')) {
    const name = row.dataset.field;
    const controls = document.createElement('span');
    controls.className = 'wb-tune';
    // A range is typed on a phone's full keyboard: its number pad has no colon, ± or %.
    controls.innerHTML = `<input type="checkbox" class="wb-vary" aria-label="vary ${name}" title="let the tuner vary ${name}">`
      + `<input class="wb-range" aria-label="range of ${name}" placeholder="±10%" spellcheck="false" autocomplete="off" title="the tuner's bounds of ${name}: LO:HI, or ±P% of its value; empty for ±10%">`;
    const tuned = document.createElement('span');
    tuned.className = 'wb-tuned';
    row.querySelector('.wb-entry').after(controls);
    row.querySelector('.wb-meaning').before(tuned);
    showChoice(name);
  }
  document.dispatchEvent(new CustomEvent('tunechoice'));
}

// The tuner's choice as the panel sends it: the varied dimensions in the tuner's order (its
// defaults first, then the rest as the form lists them) and the ranges typed for them.
export function tuning() {
  const names = fieldNames();
  const order = [...DEFAULT_VARIED, ...names.filter((name) => !DEFAULT_VARIED.includes(name))];
  const varied = order.filter((name) => choice.varied.has(name) && names.includes(name));
  const ranges = {};
  for (const name of varied) if (choice.ranges[name]) ranges[name] = choice.ranges[name];
  return { varied, ranges };
}

export const isOpen = () => choice.open;

// Shows or hides the controls at the fields with the tuner's panel.
export function setOpen(open) {
  choice.open = open;
  keep();
  document.body.classList.toggle('tuning', open);
}

// A tuning's outcome at the fields: each varied dimension's tuned value and its pinned edge
// (null clears them); `fault` is a range that cannot be tuned over, as {field, why}.
export function showTuned(dimensions, fault) {
  for (const row of document.querySelectorAll('#wb-fields .wb-field')) {
    row.classList.remove('pinned', 'range-fault');
    row.querySelector('.wb-tuned').textContent = '';
  }
  for (const dimension of document.querySelectorAll('#wb-drawing .dimension.pinned')) dimension.classList.remove('pinned');
  pinned = new Set();
  for (const dimension of dimensions || []) {
    const row = rowOf(dimension.name);
    if (!row || dimension.tuned === null || dimension.tuned === undefined) continue;
    const change = dimension.start ? (dimension.tuned - dimension.start) / Math.abs(dimension.start) * 100 : 0;
    const edge = dimension.pinned ? `, at ${dimension.pinned} bound: widen to ${dimension.widen.split('=')[1]}` : '';
    row.querySelector('.wb-tuned').textContent = `tuned ${Number(dimension.tuned.toFixed(6))} (${change >= 0 ? '+' : ''}${change.toFixed(2)} %)${edge}`;
    if (dimension.pinned) { row.classList.add('pinned'); pinned.add(dimension.name); }
  }
  if (fault) {
    const row = rowOf(fault.field);
    if (row) { row.classList.add('range-fault'); row.querySelector('.wb-tuned').textContent = fault.why; }
  }
  markPinned();
}

function markPinned() {
  for (const dimension of document.querySelectorAll('#wb-drawing .dimension')) {
    dimension.classList.toggle('pinned', pinned.has(dimension.dataset.field));
  }
}

document.addEventListener('change', (event) => {
  const target = event.target;
  const row = target.closest && target.closest('#wb-fields .wb-field');
  if (!row || !target.classList.contains('wb-vary')) return;
  setVaried(row.dataset.field, target.checked);
});
document.addEventListener('input', (event) => {
  const target = event.target;
  const row = target.closest && target.closest('#wb-fields .wb-field');
  if (!row || !target.classList.contains('wb-range')) return;
  const name = row.dataset.field;
  const text = target.value.trim();
  if (row.classList.contains('range-fault')) {
    row.classList.remove('range-fault');
    row.querySelector('.wb-tuned').textContent = '';
  }
  if (text) choice.ranges[name] = text; else delete choice.ranges[name];
  // A range typed is a dimension to vary.
  if (text && !choice.varied.has(name)) setVaried(name, true); else keep();
});
// A click on a dimension of the drawing ticks or unticks it, while the tuner is open.
document.addEventListener('click', (event) => {
  if (!choice.open) return;
  const dimension = event.target.closest && event.target.closest('#wb-drawing .dimension');
  if (dimension && rowOf(dimension.dataset.field)) setVaried(dimension.dataset.field, !choice.varied.has(dimension.dataset.field));
});
// The drawing is replaced on every answer of the engine: its marks are put back each time.
const drawing = document.getElementById('wb-drawing');
if (drawing) new MutationObserver(() => { markDrawing(); markPinned(); }).observe(drawing, { childList: true });
document.body.classList.toggle('tuning', choice.open);
