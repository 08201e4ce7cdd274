// The tuner's panel under the workbench: it tunes the workbench's design with the tuner's
// own options (the dimensions to vary and their ranges, the limits, weights, grain, budget
// and seed) in a worker of its own, shows the progress with a stop button, and gives the
// tuner's table; "Apply" makes the tuned set the design as one step of the workbench's
// history (so Undo takes it back), "Save as a new set" appends it to the data file.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const DEFAULT_VARIED = ['ao', 'ro', 'pr', 'qt', 'qf', 'fa', 'pk', 'ka'];
  const LENGTHS = ['yg', 'pk', 'eh', 'qf', 'qt', 'ab', 'db', 'dd1', 'pr', 'ao', 'pw', 'lap',
    'eg', 'es', 'cs', 'd1c', 'fa', 'ka', 'ro'];
  // The options of the form that go to the tuner as they are typed (empty: its default).
  const PLAIN_OPTIONS = ['angles', 'max-swing', 'max-die', 'max-mid-gear', 'max-inclination',
    'min-full-cutoff', 'min-lead', 'min-port-opening', 'weights', 'grain', 'max-evals', 'seed'];

  const form = $('tune-form');
  const status = $('tune-status');
  const bar = $('tune-progress');
  let worker = null;
  let running = null;  // {id, stopUrl}
  let next = 1;
  let last = null;     // the last answer with a tuned set

  function buildDimensions() {
    const box = $('tune-dimensions');
    for (const name of LENGTHS) {
      const row = document.createElement('label');
      row.className = 'tune-dimension';
      const check = document.createElement('input');
      check.type = 'checkbox';
      check.name = `vary-${name}`;
      check.checked = DEFAULT_VARIED.includes(name);
      const range = document.createElement('input');
      range.name = `range-${name}`;
      range.size = 11;
      range.placeholder = '±10 %';
      range.title = `bounds of ${name} as LO:HI (empty: within 10 % of its value)`;
      range.spellcheck = false;
      row.append(check, ` ${name} `, range);
      box.appendChild(row);
    }
  }

  // The tuner's command line words the form asks for.
  function argumentsOfForm() {
    const data = new FormData(form);
    const field = (name) => String(data.get(name) || '').trim();
    const words = [];
    // In the tuner's own order: its default dimensions first, as its search starts from them.
    const order = [...DEFAULT_VARIED, ...LENGTHS.filter((name) => !DEFAULT_VARIED.includes(name))];
    const varied = order.filter((name) => data.get(`vary-${name}`));
    words.push('--vary', varied.join(','));
    const ranges = varied.filter((name) => field(`range-${name}`))
      .map((name) => `${name}=${field(`range-${name}`)}`);
    if (ranges.length) words.push('--range', ranges.join(','));
    for (const option of PLAIN_OPTIONS) if (field(option)) words.push(`--${option}`, field(option));
    if (data.get('free-cutoff')) words.push('--no-hold-cutoff');
    return words;
  }

  function design() {
    const state = window.workbench.state;
    return { title: state.design.title, piston: state.design.piston, ...state.design.values };
  }

  const fixed = (value, decimals) => (value === null || value === undefined ? '-' : Number(value).toFixed(decimals));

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
      cell(row, dimension.pinned ? `at ${dimension.pinned} bound: widen with --range ${dimension.widen}` : '');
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
      cell(row, fixed(start, decimals));
      cell(row, fixed(after, decimals));
    }
    const notes = [];
    if (tuning.binding && tuning.binding.length) notes.push(`Binding at the answer: ${tuning.binding.join(', ')}.`);
    if (tuning.start_breaks && tuning.start_breaks.length) notes.push(`The start breaks ${tuning.start_breaks.join(', ')}.`);
    notes.push(`${tuning.variants} variants, seed ${tuning.seed}, ${fixed(tuning.seconds, 1)} s.`);
    $('tune-notes').textContent = notes.join(' ');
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
      status.textContent = answer.messages || `The tuner failed (status ${answer.status}).`;
      $('tune-table').textContent = '';
      $('tune-notes').textContent = '';
      return;
    }
    bar.value = bar.max;
    const early = tuning.stopped_early ? 'Stopped early: the best so far. ' : '';
    const found = tuning.found ? `Balance ${fixed(tuning.start.balance, 4)} → ${fixed(tuning.tuned.balance, 4)}.`
                               : 'Nothing better was found within the limits.';
    status.textContent = `${early}${found} ${answer.messages || ''}`.trim();
    showTuning(tuning);
  }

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
    startWorker();
    const request = { arguments: argumentsOfForm(), design: design() };
    running = { id: next++, stopUrl: URL.createObjectURL(new Blob(['run'])) };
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
    const workbench = window.workbench;
    const state = workbench.state;
    const set = last.tuning.tuned.set;
    const applied = { title: state.design.title, piston: state.design.piston, values: { ...state.design.values } };
    for (const name of LENGTHS) applied.values[name] = String(set[name]);
    state.history.splice(state.at + 1);
    state.history.push(applied);
    workbench.travel(state.history.length - 1);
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
    status.classList.toggle('error', !saved.ok);
    status.textContent = saved.ok ? `Saved as "${title}" in the data file${saved.note ? `: ${saved.note}` : '.'}`
                                  : `The set was not saved: ${saved.why}`;
  });

  buildDimensions();
  // Started while the page is idle, so that its engine is ready when the first tuning is
  // asked for and the first progress comes at once.
  (window.requestIdleCallback || setTimeout)(startWorker);
  window.tuner = { progressSeen: [], lastAnswer: null, argumentsOfForm };
})();
