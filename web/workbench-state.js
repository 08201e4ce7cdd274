// The workbench's state: the design in the form, the set it was loaded from, the unit and
// notches chosen, the pinned reference, and the history that undo and redo walk. What must
// outlast a visit is kept in the browser's storage.

export const LENGTHS = ['yg', 'pk', 'eh', 'qf', 'qt', 'ab', 'db', 'dd1', 'pr', 'ao', 'pw', 'lap',
  'eg', 'es', 'cs', 'd1c', 'fa', 'ka', 'ro'];
const BUILT_IN = {
  title: 'Dariziri_Zora', piston: 1,
  values: { yg: '8.25', pk: '19', eh: '20.625', qf: '9.125', qt: '5.5', ab: '4.25', db: '34',
    dd1: '0', pr: '9.5', ao: '3', pw: '0.594', lap: '0.68', eg: '1.875', es: '11.25', cs: '6',
    d1c: '0', fa: '10', ka: '10', ro: '16.8454' },
};
const FIRST_NOTCHES = '25, 15, -15, -25';
const STORE = 'walschaerts-workbench';

export const copy = (design) => ({ title: design.title, piston: design.piston, values: { ...design.values } });

const saved = (() => { try { return JSON.parse(localStorage.getItem(STORE)) || {}; } catch { return {}; } })();

export const state = {
  design: saved.design ? copy(saved.design) : copy(BUILT_IN),
  loaded: saved.loaded ? copy(saved.loaded) : copy(BUILT_IN),
  unit: saved.unit || '',
  notches: saved.notches || FIRST_NOTCHES,
  reference: saved.reference || null,  // {design, answer, curves}
  history: [],
  at: 0,
  lastField: null,   // the field typed in last, while its typing is one step of the history
  lastEdited: null,  // the field changed last, where a fault of the design is shown
  lastInput: 0,      // the time stamp of the input that asked for the results now awaited
  answer: null,
  answerDesign: null,
  curves: null,
  fields: null,
  sets: [],
};
state.history = [copy(state.design)];

function write() {
  writing = null;
  try {
    localStorage.setItem(STORE, JSON.stringify({ design: state.design, loaded: state.loaded,
      unit: state.unit, notches: state.notches, reference: state.reference }));
  } catch { /* storage full or refused: the page goes on without it */ }
}

// Kept in storage once the change's own work is done (a pinned reference with its curves is
// a lot to write on every keystroke), and at once when the page is left.
let writing = null;
export function keep() {
  writing = writing || setTimeout(write);
}
addEventListener('pagehide', () => { if (writing) { clearTimeout(writing); write(); } });

// A change of the design into the history: typing on in one field is one step. A
// conversion's step also holds the units it went from and to, since its lengths mean
// nothing in the other one.
export function record(name, coalesce, units = null) {
  const design = state.design;
  if (coalesce && state.lastField === name && state.at === state.history.length - 1 && state.at > 0) {
    state.history[state.at] = copy(design);
  } else {
    state.history.splice(state.at + 1);
    state.history.push(units ? { ...copy(design), units } : copy(design));
    state.at = state.history.length - 1;
  }
  state.lastField = name;
  state.lastEdited = name;
}

// To another step of the history: the design as it was then, in the unit of its lengths.
// Returns the unit it was in before, when the move crossed a conversion (null when not).
export function moveTo(at) {
  const before = state.unit;
  let crossed = false;
  for (let step = state.at; step > at; step -= 1) {
    if (state.history[step].units) { state.unit = state.history[step].units.from; crossed = true; }
  }
  for (let step = state.at + 1; step <= at; step += 1) {
    if (state.history[step].units) { state.unit = state.history[step].units.to; crossed = true; }
  }
  state.at = at;
  state.design = copy(state.history[at]);
  state.lastField = null;
  return crossed && before !== state.unit ? before : null;
}

export const canUndo = () => state.at > 0;
export const canRedo = () => state.at < state.history.length - 1;
