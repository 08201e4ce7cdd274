// The tuner's panel under the workbench: it tunes the workbench's design with the tuner's
// own options (the dimensions to vary and their ranges, chosen at the workbench's fields
// while the panel is open; the limits, weights, grain, budget and seed) in a worker of its
// own, shows the progress with a stop button, and gives the tuner's table, the tuned values
// and pinned edges at the fields as well; "Apply" makes the tuned set the design as one step
// of the workbench's history (so Undo takes it back), "Save as a new set" appends it to the
// data file.
import { isOpen, setOpen, showTuned, tuning } from './tune-fields.js';
import { LENGTHS, state } from './workbench-state.js';

const $ = (id) => document.getElementById(id);
// The options of the form that go to the tuner as they are typed (empty: its default).
const PLAIN_OPTIONS = ['angles', 'max-swing', 'max-die', 'max-mid-gear', 'max-inclination',
  'min-full-cutoff', 'min-lead', 'min-port-opening', 'weights', 'grain', 'max-evals', 'seed'];
// A range given as a share of the dimension's value: ±5%, +-5 %, 5%.
const SHARE = /^(?:±|\+-|\+\/-)?\s*(\d+(?:\.\d*)?|\.\d+)\s*%$/;

const form = $('tune-form');
const status = $('tune-status');
const bar = $('tune-progress');
let worker = null;
let running = null;  // {id, stopUrl}
let next = 1;
let last = null;     // the last answer with a tuned set

// A fault of the choice at one field, shown there.
class RangeFault extends Error {
  constructor(field, why) { super(`${field}: ${why}`); this.field = field; this.why = why; }
}

// The dimension's value as the engine read it for the design shown, or null while the
// design's results are not in (or it cannot be worked out).
function valueRead(name) {
  if (!state.answer || JSON.stringify(state.answerDesign) !== JSON.stringify(state.design)) return null;
  return state.answer.set[name];
}

// The range as the tuner's --range takes it: LO:HI as typed (the tuner reads and checks it),
// a share of the value as the bounds it makes, to the data file's six decimals.
function rangeWord(name, text) {
  const share = SHARE.exec(text);
  if (!share) {
    if (!/^[^:]+:[^:]+$/.test(text)) throw new RangeFault(name, `give LO:HI (as 2.5:3.5) or a share of the value (as ±5%), not "${text}"`);
    return `${name}=${text}`;
  }
  const value = valueRead(name);
  if (value === null || value === undefined) throw new RangeFault(name, 'its value is not worked out yet: mend the design or wait for its results');
  if (value === 0) throw new RangeFault(name, `it is 0, and ${text} of 0 is no range: give LO:HI`);
  const half = Math.abs(value) * Number(share[1]) / 100;
  const bound = (x) => String(Number(x.toFixed(6)));
  return `${name}=${bound(value - half)}:${bound(value + half)}`;
}

// The tuner's messages as the page tells them: without the program's name before each, or
// its pointer to --help, which the page has not got.
const pageWords = (text) => (text || '').replace(/^walschaerts-tune: /gm, '')
  .replace(/^Run with --help for more information\.$/gm, '').trim();

// The tuner's command line words the panel and the fields ask for.
function argumentsOfForm() {
  const data = new FormData(form);
  const field = (name) => String(data.get(name) || '').trim();
  const { varied, ranges } = tuning();
  const words = ['--vary', varied.join(',')];
  const bounds = varied.filter((name) => ranges[name]).map((name) => rangeWord(name, ranges[name]));
  if (bounds.length) words.push('--range', bounds.join(','));
  for (const option of PLAIN_OPTIONS) if (field(option)) words.push(`--${option}`, field(option));
  if (data.get('free-cutoff')) words.push('--no-hold-cutoff');
  return words;
}

// What the panel says of the choice made at the fields.
function showChoice() {
  const { varied, ranges } = tuning();
  $('tune-choice').textContent = varied.length
    ? varied.map((name) => (ranges[name] ? `${name} ${ranges[name]}` : name)).join(', ')
    : 'none: tick "vary" at the fields, or click their dimensions in the drawing';
}

function design() {
  return { title: state.design.title, piston: state.design.piston, ...state.design.values };
}

const fixed = (value, decimals) => (value === null || value === undefined ? '-' : Number(value).toFixed(decimals));

// A word of the tuner's echo of its options (--range, --weights), or '' when not there.
function echoed(tuning, option) {
  const at = (tuning.options || []).indexOf(option);
  return at < 0 ? '' : tuning.options[at + 1];
}

// What the balance measures, in the weights of the run: how far the two strokes differ at
// the tuned notches, each difference squared and summed over the notches.
function balanceWords(tuning) {
  const weights = { cut: 1, lead: 1, die: 0, fwd: 1, back: 1 };
  for (const word of echoed(tuning, '--weights').split(',')) {
    const [name, value] = word.split('=');
    if (name in weights) weights[name] = Number(value);
  }
  const terms = [];
  if (weights.cut) terms.push('back less front cut-off (points of percent)');
  if (weights.lead) terms.push('back less front lead (percent of the lap)');
  if (weights.die) terms.push('the greatest die slip (percent of the crank)');
  const plain = weights.cut === 1 && weights.lead === 1 && weights.die === 0 && weights.fwd === 1 && weights.back === 1;
  return `Balance: how far the two strokes differ at the notches tuned, ${terms.join(' and ') || 'nothing, every weight being 0'}, `
    + `each squared and summed over the notches${plain ? '' : ', by the weights given'}; 0 is both strokes alike, smaller is better.`;
}

// The varied dimensions whose design value lies outside the range given: the search never
// leaves the range, so it starts at the range's nearest end rather than at the design.
function startsOutside(tuning) {
  const ranges = echoed(tuning, '--range');
  if (!ranges) return [];
  return ranges.split(',').map((word) => {
    const [name, span] = word.split('=');
    const [low, high] = span.split(':').map(Number);
    return { name, low, high, value: tuning.start.set[name] };
  }).filter(({ value, low, high }) => value < low || value > high);
}

const outsideWords = ({ name, low, high, value }) => `${name} is ${fixed(value, 6).replace(/\.?0+$/, '')} in the design, outside its range ${low} : ${high}`;

function cell(row, text, header) {
  const element = document.createElement(header ? 'th' : 'td');
  element.textContent = text;
  row.appendChild(element);
}

// The tuner's table: the dimensions (start, tuned, change, range and a pinned edge), then
// the notches of both sets, then the side effects and the figures.
function showTuning(tuning) {
  const table = $('tune-table');
  table.textContent = '';
  const head = table.insertRow();
  for (const title of ['dimension', 'start', 'tuned', 'change %', 'range', '']) cell(head, title, true);
  const changes = new Map((tuning.changes || []).map((change) => [change.name, change]));
  for (const dimension of tuning.dimensions || []) {
    const row = table.insertRow();
    const change = changes.get(dimension.name);
    cell(row, dimension.name);
    cell(row, fixed(dimension.start, 6));
    cell(row, dimension.tuned === undefined || dimension.tuned === null ? '-' : fixed(dimension.tuned, 6));
    cell(row, change ? fixed(change.percent, 2) : '0.00');
    cell(row, `${fixed(dimension.low, 6)} : ${fixed(dimension.high, 6)}`);
    cell(row, dimension.pinned ? `at ${dimension.pinned} bound: widen its range to ${dimension.widen.split('=')[1]}` : '');
  }
  const notches = table.insertRow();
  for (const title of ['notch', 'start cut-off f/b', 'tuned cut-off f/b', 'start lead f/b', 'tuned lead f/b', 'max die']) {
    cell(notches, title, true);
  }
  const tuned = tuning.tuned || {};
  (tuning.start.notches || []).forEach((notch, i) => {
    const other = (tuned.notches || [])[i];
    const row = table.insertRow();
    cell(row, fixed(notch.angle, 2));
    cell(row, `${fixed(notch.front.cutoff, 2)} / ${fixed(notch.back.cutoff, 2)}`);
    cell(row, other ? `${fixed(other.front.cutoff, 2)} / ${fixed(other.back.cutoff, 2)}` : '-');
    cell(row, `${fixed(notch.front.lead, 4)} / ${fixed(notch.back.lead, 4)}`);
    cell(row, other ? `${fixed(other.front.lead, 4)} / ${fixed(other.back.lead, 4)}` : '-');
    cell(row, other ? fixed(other.maxdie, 4) : fixed(notch.maxdie, 4));
  });
  const figures = table.insertRow();
  for (const title of ['', 'start', 'tuned']) cell(figures, title, true);
  const lines = [
    ['balance', tuning.start.balance, tuned.balance, 4],
    ['nearness', tuning.start.nearness, tuned.nearness, 6],
    ['mid-gear lift arm °', tuning.start.mid_gear_lift_arm, tuned.mid_gear_lift_arm, 2],
    ['inclination °', tuning.start.inclination, tuned.inclination, 2],
    ['link swing front °', tuning.start.swing_front, tuned.swing_front, 2],
    ['link swing back °', tuning.start.swing_back, tuned.swing_back, 2],
  ];
  for (const [name, start, after, decimals] of lines) {
    const row = table.insertRow();
    cell(row, name);
    if (name === 'balance') row.title = balanceWords(tuning);
    cell(row, fixed(start, decimals));
    cell(row, fixed(after, decimals));
  }
  const notes = [];
  if (tuning.binding && tuning.binding.length) notes.push(`Binding at the answer: ${tuning.binding.join(', ')}.`);
  if (tuning.start_breaks && tuning.start_breaks.length) notes.push(`The start breaks ${tuning.start_breaks.join(', ')}.`);
  notes.push(`${tuning.variants} variants, seed ${tuning.seed}, ${fixed(tuning.seconds, 1)} s.`);
  $('tune-notes').replaceChildren(notes.join(' '), document.createElement('br'), balanceWords(tuning));
}

function finished(answer) {
  running = null;
  $('run-tune').disabled = false;
  $('stop-tune').disabled = true;
  const tuning = answer.tuning;
  const failed = !tuning || (answer.status !== 0 && answer.status !== 130);
  status.classList.toggle('error', failed);
  last = !failed && tuning.found ? answer : null;
  $('apply-tune').disabled = !last;
  $('save-tune').disabled = !last;
  if (failed) {
    status.textContent = pageWords(answer.messages) || `The tuner failed (status ${answer.status}).`;
    $('tune-table').textContent = '';
    $('tune-notes').textContent = '';
    const refused = /--range (\w+)/.exec(answer.messages || '');
    showTuned(null, refused && { field: refused[1], why: answer.messages.trim().split('\n')[0] });
    return;
  }
  bar.value = bar.max;
  const early = tuning.stopped_early && tuning.found ? 'Stopped early: the best so far. ' : '';
  // A start outside its range is why nothing better was found, or where the search began.
  const outside = startsOutside(tuning);
  const where = outside.length ? `${outside.map(outsideWords).join('; ')}: the search began at the range's nearest end, not at the design. ` : '';
  status.classList.toggle('error', outside.length > 0 && !tuning.found);
  status.replaceChildren(early);
  if (tuning.found) {
    const balance = document.createElement('span');
    balance.className = 'tune-balance';
    balance.title = balanceWords(tuning);
    balance.textContent = 'Balance';
    status.append(balance, ` ${fixed(tuning.start.balance, 4)} → ${fixed(tuning.tuned.balance, 4)} (smaller is better). ${where}`);
  } else if (outside.length) {
    status.append(`${tuning.stopped_early ? 'Stopped early. ' : ''}Nothing was tuned: ${where}Give a range that takes in the design's value. `);
  } else if (tuning.stopped_early) {
    status.append('Stopped before anything better was found within the limits. ');
  } else {
    status.append('Nothing better was found within the limits. ');
  }
  status.append(pageWords(answer.messages));
  showTuning(tuning);
  showTuned(tuning.found ? tuning.dimensions : null,
    outside.length ? { field: outside[0].name, why: `the design's value is outside the range ${outside[0].low} : ${outside[0].high}` } : null);
}

// What the worker asks for to see whether to go on: plain text, which every browser reads
// as it is (Firefox parses a blob of no type as XML, and logs an error at each look).
const stopUrl = () => URL.createObjectURL(new Blob(['run'], { type: 'text/plain' }));

function startWorker() {
  if (worker) return;
  worker = new Worker('tune-worker.js');
  worker.addEventListener('message', ({ data }) => {
    if (!running || data.id !== running.id) return;
    if (data.progress) {
      const { variants, best, seconds, budget } = data.progress;
      bar.max = budget;
      bar.value = Math.min(variants, budget);
      status.textContent = `Tuning: ${variants} variants, best ${best === null ? 'none yet' : best.toPrecision(6)}, ${seconds.toFixed(1)} s`;
      window.tuner.progressSeen.push({ at: performance.now(), ...data.progress });
      return;
    }
    URL.revokeObjectURL(running.stopUrl);
    window.tuner.lastAnswer = data;
    finished(data);
  });
  worker.addEventListener('error', (error) => {
    status.classList.add('error');
    status.textContent = `The tuner could not run: ${error.message}`;
  });
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (running) return;
  let words;
  try {
    words = argumentsOfForm();
  } catch (fault) {
    if (!(fault instanceof RangeFault)) throw fault;
    showTuned(null, fault);
    status.classList.add('error');
    status.textContent = `The range of ${fault.message}`;
    return;
  }
  if (words[1] === '') {
    status.classList.add('error');
    status.textContent = 'No dimension to vary: tick "vary" at the fields, or click their dimensions in the drawing.';
    return;
  }
  showTuned(null);
  startWorker();
  const request = { arguments: words, design: design() };
  running = { id: next++, stopUrl: stopUrl() };
  bar.value = 0;
  window.tuner.progressSeen = [];
  window.tuner.lastAnswer = null;
  status.classList.remove('error');
  status.textContent = 'Tuning…';
  $('run-tune').disabled = true;
  $('stop-tune').disabled = false;
  worker.postMessage({ id: running.id, request, stopUrl: running.stopUrl });
});

// The worker sees the stop when it next looks at its blob URL and finds it gone.
$('stop-tune').addEventListener('click', () => {
  if (!running) return;
  URL.revokeObjectURL(running.stopUrl);
  status.textContent = 'Stopping…';
  $('stop-tune').disabled = true;
});

// The tuned set becomes the design: one step of the workbench's history.
$('apply-tune').addEventListener('click', () => {
  if (!last) return;
  const set = last.tuning.tuned.set;
  const applied = { title: state.design.title, piston: state.design.piston, values: { ...state.design.values } };
  for (const name of LENGTHS) applied.values[name] = String(set[name]);
  window.workbench.adopt(applied, 'tuner');
});

// Enter in the new set's title saves it, as its button does, rather than tune again.
form.addEventListener('keydown', (event) => {
  if (event.key !== 'Enter' || event.target.name !== 'save-title') return;
  event.preventDefault();
  $('save-tune').click();
});

// The tuned set under a title of its own, at the end of the data file.
$('save-tune').addEventListener('click', async () => {
  if (!last) return;
  const title = String(new FormData(form).get('save-title') || '').trim();
  if (!/^[^\s]{1,19}$/.test(title)) {
    status.classList.add('error');
    status.textContent = 'The new set needs a title: one word of at most 19 characters.';
    return;
  }
  const { name, ...set } = last.tuning.tuned.set;
  const saved = await new Promise((resolve) => {
    const id = next++;
    const listen = ({ data }) => {
      if (data.id !== id) return;
      worker.removeEventListener('message', listen);
      resolve(data.saved);
    };
    worker.addEventListener('message', listen);
    worker.postMessage({ id, save: { ...set, title }, dataFile: window.walschaerts.dataFile() });
  });
  if (saved.ok && !window.walschaerts.storeDataFile(saved.dataFile)) {
    saved.ok = false;
    saved.why = 'the program that keeps the data file is not running';
  }
  window.tuner.lastSave = saved;
  if (saved.ok) document.dispatchEvent(new CustomEvent('datafilechange'));  // the workbench lists it
  status.classList.toggle('error', !saved.ok);
  status.textContent = saved.ok ? `Saved as "${title}" in the data file${saved.note ? `: ${saved.note}` : '.'}`
                                : `The set was not saved: ${saved.why}`;
});

function open(shown) {
  setOpen(shown);
  $('tune-body').hidden = !shown;
  $('tune-open').setAttribute('aria-expanded', String(shown));
}
$('tune-open').addEventListener('click', () => open(!isOpen()));
// The line over the table that says it scrolls sideways, shown while it is wider than its box:
// looked at again whenever the table or its box changes size.
const tableBox = $('tune-table').parentElement;
const sizes = new ResizeObserver(() => tableBox.classList.toggle('scrolls', tableBox.scrollWidth > tableBox.clientWidth));
sizes.observe($('tune-table'));
sizes.observe(tableBox);
document.addEventListener('tunechoice', showChoice);

open(isOpen());
showChoice();
// Started while the page is idle, so that its engine is ready when the first tuning is
// asked for and the first progress comes at once.
(window.requestIdleCallback || setTimeout)(startWorker);
window.tuner = { progressSeen: [], lastAnswer: null, argumentsOfForm, open };
