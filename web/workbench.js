// The workbench: the design as a form beside its dimension drawing, its valve events, ovals
// and curves worked out again on every change by the engine in two workers (one for the
// table, drawing and ovals, one for the curves over the whole range of the lift arm), undo
// and redo, a pinned reference design to compare with, and the moving picture.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const STORE = 'walschaerts-workbench';
  const FIRST_NOTCHES = '25, 15, -15, -25';
  const CURVE_SWEEP = '-45:45:1';
  const LENGTHS = ['yg', 'pk', 'eh', 'qf', 'qt', 'ab', 'db', 'dd1', 'pr', 'ao', 'pw', 'lap',
    'eg', 'es', 'cs', 'd1c', 'fa', 'ka', 'ro'];
  const BUILT_IN = {
    title: 'Dariziri_Zora', piston: 1,
    values: { yg: '8.25', pk: '19', eh: '20.625', qf: '9.125', qt: '5.5', ab: '4.25', db: '34',
      dd1: '0', pr: '9.5', ao: '3', pw: '0.594', lap: '0.68', eg: '1.875', es: '11.25', cs: '6',
      d1c: '0', fa: '10', ka: '10', ro: '16.8454' },
  };
  const MM_PER_INCH = 25.4;

  const copy = (design) => ({ title: design.title, piston: design.piston, values: { ...design.values } });
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

  // ---- the engine's workers: one request in flight each, the newest waiting -------------

  class Engine {
    constructor(onAnswer) {
      this.worker = new Worker('workbench-worker.js');
      this.busy = false;
      this.waiting = null;
      this.next = 1;
      this.onAnswer = onAnswer;
      this.worker.addEventListener('message', ({ data }) => {
        const { context, sent } = this.inFlight;
        context.engine = performance.now() - sent;
        this.busy = false;
        this.onAnswer(data, context);
        if (this.waiting) { const w = this.waiting; this.waiting = null; this.ask(w.request, w.context); }
      });
    }

    ask(request, context) {
      if (this.busy) { this.waiting = { request, context }; return; }
      this.busy = true;
      this.inFlight = { context, sent: performance.now() };
      this.worker.postMessage({ id: this.next++, request, kind: context.kind, dataFile: context.dataFile });
    }
  }

  // ---- state ------------------------------------------------------------------------------

  const saved = (() => { try { return JSON.parse(localStorage.getItem(STORE)) || {}; } catch { return {}; } })();
  const state = {
    design: saved.design ? copy(saved.design) : copy(BUILT_IN),
    loaded: saved.loaded ? copy(saved.loaded) : copy(BUILT_IN),
    unit: saved.unit || '',
    notches: saved.notches || FIRST_NOTCHES,
    reference: saved.reference || null,  // {design, answer, curves}
    history: [],
    at: 0,
    lastField: null,
    answer: null,
    curves: null,
    fields: null,
  };
  state.history = [copy(state.design)];

  function keep() {
    try {
      localStorage.setItem(STORE, JSON.stringify({ design: state.design, loaded: state.loaded,
        unit: state.unit, notches: state.notches, reference: state.reference }));
    } catch { /* storage full or refused: the page goes on without it */ }
  }

  // ---- formatting as the report's text prints ----------------------------------------------

  const fixed = (value, decimals) => (value === null || value === undefined ? '-' : value.toFixed(decimals));
  const unitMark = () => (state.unit ? ` ${state.unit}` : '');

  // ---- the form ---------------------------------------------------------------------------

  const form = $('wb-form');
  const inputs = {};

  function buildForm(fields) {
    const table = $('wb-fields');
    table.textContent = '';
    for (const field of fields) {
      const row = document.createElement('div');
      row.className = 'wb-field';
      row.dataset.field = field.name;
      row.innerHTML = `<label for="wb-${field.name}"><code>${field.name}</code></label>
        <span class="wb-entry"><button type="button" class="wb-nudge" data-by="-1" tabindex="-1" aria-label="less">−</button><input id="wb-${field.name}" name="${field.name}" inputmode="decimal" autocomplete="off" spellcheck="false"><button type="button" class="wb-nudge" data-by="1" tabindex="-1" aria-label="more">+</button><span class="wb-unit"></span></span>
        <span class="wb-meaning">${field.meaning}; ${field.sign}</span>
        <span class="wb-fault" role="alert"></span>`;
      table.append(row);
      inputs[field.name] = row.querySelector('input');
    }
    inputs.title = $('wb-title');
    inputs.piston = $('wb-piston');
    showDesign();
  }

  function showDesign() {
    for (const name of LENGTHS) if (inputs[name]) inputs[name].value = state.design.values[name];
    inputs.title.value = state.design.title;
    inputs.piston.value = String(state.design.piston);
    $('wb-unit').value = state.unit;
    for (const mark of document.querySelectorAll('.wb-unit')) mark.textContent = state.unit;
    $('wb-step').textContent = state.unit === 'mm' ? '0.1 mm' : '1/64 in';
    $('wb-notches').value = state.notches;
    $('wb-undo').disabled = state.at === 0;
    $('wb-redo').disabled = state.at >= state.history.length - 1;
  }

  // A change of the design: kept in the history (typing on in one field is one step),
  // worked out again.
  function changed(name, coalesce) {
    const design = state.design;
    if (coalesce && state.lastField === name && state.at === state.history.length - 1 && state.at > 0) {
      state.history[state.at] = copy(design);
    } else {
      state.history.splice(state.at + 1);
      state.history.push(copy(design));
      state.at = state.history.length - 1;
    }
    state.lastField = name;
    state.lastEdited = name;
    keep();
    showDesign();
    study();
  }

  function readForm(event) {
    const target = event.target;
    if (target === inputs.title) state.design.title = target.value;
    else if (target === inputs.piston) state.design.piston = Number(target.value);
    else if (target.name && LENGTHS.includes(target.name)) state.design.values[target.name] = target.value;
    else return;
    lastInput = event.timeStamp;
    changed(target.name || target.id, event.type === 'input');
  }

  function travel(to) {
    state.at = to;
    state.design = copy(state.history[to]);
    state.lastField = null;
    keep();
    showDesign();
    study();
  }

  // The value of a field as the engine read it in the last answer, for a nudge.
  function nudge(name, by) {
    const answerSet = state.answer && state.answer.set;
    const text = state.design.values[name];
    let value = Number(text);
    if (!Number.isFinite(value)) value = answerSet ? answerSet[name] : NaN;
    if (!Number.isFinite(value)) return;
    const step = state.unit === 'mm' ? 0.1 : 1 / 64;
    const next = Math.round((value + by * step) / step) * step;
    state.design.values[name] = String(Number(next.toFixed(6)));
    lastInput = performance.now();
    changed(name, false);
  }

  // Every length of the design from inches to millimetres or back, as the engine read them.
  function convert(to) {
    const from = state.unit;
    if (!state.answer || state.answer.status !== 0 || from === to || !from || !to) return false;
    const factor = to === 'mm' ? MM_PER_INCH : 1 / MM_PER_INCH;
    for (const name of LENGTHS)
      state.design.values[name] = String(Number((state.answer.set[name] * factor).toFixed(6)));
    return true;
  }

  // ---- asking the engine --------------------------------------------------------------------

  let lastInput = 0;
  const timings = [];
  window.workbenchTimings = timings;

  function request(extra) {
    const design = { title: state.design.title, piston: state.design.piston, ...state.design.values };
    const asked = { design, ro_criterion: 'total', ...extra };
    if (state.unit) asked.unit = state.unit;
    return asked;
  }

  // The table, drawing and ovals first and alone in their worker, so that nothing delays
  // them; the curves and the moving picture's poses each in a worker of their own.
  function study() {
    tableEngine.ask(request({ angles: state.notches, ovals: true, drawing: true }),
      { input: lastInput, design: copy(state.design) });
  }

  // Once the table is shown, the curves and the picture of that design: started then, they
  // take no processor from the table.
  function studyFurther(context) {
    const shown = state.design;
    state.design = context.design;
    curveEngine.ask(request({ sweep: CURVE_SWEEP }), { input: context.input });
    pictureEngine.ask(request({ angles: state.notches.split(',')[0], poses: true }), {});
    state.design = shown;
  }

  function clearFaults() {
    for (const row of document.querySelectorAll('.wb-field.fault, .wb-top.fault')) row.classList.remove('fault');
    for (const fault of document.querySelectorAll('.wb-fault')) fault.textContent = '';
  }

  function showFault(field, why) {
    const row = field === 'title' || field === 'piston' ? $(`wb-${field}-row`)
      : document.querySelector(`.wb-field[data-field="${field}"]`);
    if (!row) { $('wb-status').textContent = why; return; }
    row.classList.add('fault');
    row.querySelector('.wb-fault').textContent = why;
  }

  function answered(answer, context) {
    if (context.fieldsOnly) { state.fields = answer.fields; buildForm(answer.fields); return; }
    clearFaults();
    const results = $('wb-results');
    if (answer.status !== 0) {
      results.classList.add('stale');
      $('wb-status').textContent = `Results are of the last design that could be worked out. ${answer.error}`;
      showFault(answer.field || state.lastEdited, answer.error);
      if (!state.answer) $('wb-status').textContent = answer.error;
      return;
    }
    results.classList.remove('stale');
    $('wb-status').textContent = '';
    state.answer = answer;
    state.answerDesign = context.design;
    render();
    studyFurther(context);
    requestAnimationFrame((frame) => {
      if (context.input) timings.push({ kind: 'table', input: context.input, frame, engine: context.engine });
      if (!window.workbench.readyAt) window.workbench.readyAt = frame;  // from the page's navigation
      document.body.dataset.workbench = 'ready';
    });
  }

  function curvesAnswered(answer, context) {
    if (answer.status !== 0) { state.curves = null; $('wb-curves').textContent = `No curves: ${answer.error}`; return; }
    state.curves = answer;
    drawCurves();
    requestAnimationFrame((frame) => { if (context.input) timings.push({ kind: 'curves', input: context.input, frame }); });
  }

  // ---- results ------------------------------------------------------------------------------

  function render() {
    const answer = state.answer;
    $('wb-drawing').innerHTML = answer.drawing;
    lightField(document.activeElement && document.activeElement.name);
    showSetup(answer);
    showTable(answer);
    drawOvals();
  }

  function showSetup(answer) {
    const s = answer.setup;
    const set = answer.set;
    const u = unitMark();
    const full = (name, gear) => (gear.angle === null ? `full gear ${name}: none (${gear.why})`
      : `full gear ${name} ${gear.angle.toFixed(3)}°: cut-off ${gear.front_cutoff.toFixed(1)} front, ${gear.back_cutoff.toFixed(1)} back, mean ${gear.mean_cutoff.toFixed(1)} %`);
    const lines = [
      `return crank ${set.piston === -1 ? 'leads' : 'follows'} main crank by ${Math.abs(s.b).toFixed(3)}°`,
      `centre of curvature of link to r ${s.zr.toFixed(3)}${u}`,
      `eccentric rod ro ${set.ro.toFixed(3)}${u} (${s.ro_computed ? 'computed' : 'as given'})`,
      `inclination of gear ${s.incl.toFixed(3)}°; mid-gear lift arm ${s.wmid.toFixed(3)}°`,
      `link swing ${s.swing_front.toFixed(2)}° front, ${s.swing_back.toFixed(2)}° back`,
    ];
    if (s.full_gear) lines.push(full('forward', s.full_gear.forward), full('backward', s.full_gear.backward));
    $('wb-setup').innerHTML = lines.map((line) => `<li>${line}</li>`).join('');
  }

  const EVENTS = [['lead', 3], ['port', 3], ['cutoff', 1], ['release', 1], ['compression', 1]];

  function rowCells(notch) {
    const cells = [fixed(notch.angle, 3)];
    for (const end of ['front', 'back'])
      for (const [name, decimals] of EVENTS) cells.push(fixed(notch[end][name], decimals));
    cells.push(fixed(notch.maxdie, 3));
    return cells;
  }

  // Back less front of lead, port opening and cut-off: what an even gear keeps small.
  function differences(notch) {
    return ['lead', 'port', 'cutoff'].map((name) => {
      const f = notch.front[name];
      const b = notch.back[name];
      if (f === null || b === null) return '-';
      return (b - f).toFixed(name === 'cutoff' ? 1 : 3).replace(/^-(0\.0+)$/, '$1');
    });
  }

  function showTable(answer) {
    const reference = state.reference && state.reference.answer;
    const targets = answer.notches.some((notch) => notch.cutoff_target !== undefined);
    const head = `<tr><th rowspan="2">${targets ? 'target' : ''}</th><th rowspan="2">angle °</th>
      <th colspan="5">front of cylinder</th><th colspan="5">back of cylinder</th><th rowspan="2">maxdie</th>
      <th colspan="3" class="diff">back − front</th></tr>
      <tr>${'<th>lead</th><th>port</th><th>cut-off %</th><th>release %</th><th>compr. %</th>'.repeat(2)}
      <th class="diff">lead</th><th class="diff">port</th><th class="diff">cut-off</th></tr>`;
    const body = [];
    answer.notches.forEach((notch, index) => {
      const target = notch.cutoff_target === undefined || notch.cutoff_target === null ? '' : `${notch.cutoff_target}% →`;
      const missing = [notch.front.why, notch.back.why].filter(Boolean).join('; ');
      body.push(`<tr class="current"${missing ? ` title="${missing}"` : ''}><td>${target}</td>${rowCells(notch).map((c) => `<td>${c}</td>`).join('')}${differences(notch).map((c) => `<td class="diff">${c}</td>`).join('')}</tr>`);
      if (missing) body.push(`<tr class="why"><td></td><td colspan="15">${missing}</td></tr>`);
      const other = reference && reference.notches[index];
      if (other) {
        body.push(`<tr class="reference"><td>ref.</td>${rowCells(other).map((c) => `<td>${c}</td>`).join('')}${differences(other).map((c) => `<td class="diff">${c}</td>`).join('')}</tr>`);
        const change = rowCells(notch).map((c, i) => {
          const a = Number(c);
          const b = Number(rowCells(other)[i]);
          if (i === 0 || !Number.isFinite(a) || !Number.isFinite(b)) return '';
          const d = a - b;
          return d === 0 ? '' : (d > 0 ? '+' : '') + d.toFixed(EVENTS.concat(EVENTS)[i - 1] ? EVENTS.concat(EVENTS)[i - 1][1] : 3);
        });
        body.push(`<tr class="change"><td>change</td>${change.map((c) => `<td>${c}</td>`).join('')}<td colspan="3"></td></tr>`);
      }
    });
    $('wb-table').innerHTML = `<thead>${head}</thead><tbody>${body.join('')}</tbody>`;
    $('wb-lengths').textContent = state.unit ? `lengths in ${state.unit === 'mm' ? 'millimetres' : 'inches'}` : "lengths in the set's unit";
  }

  // ---- ovals and curves as SVG --------------------------------------------------------------

  const COLOURS = ['#1f4e9c', '#2e7d32', '#c77700', '#8e44ad', '#00838f', '#5d4037'];
  const REFERENCE = '#b0b0b0';

  function path(points) {
    let d = '';
    let pen = 'M';
    for (const [x, y] of points) {
      if (x === null || y === null || !Number.isFinite(x) || !Number.isFinite(y)) { pen = 'M'; continue; }
      d += `${pen}${x.toFixed(2)},${y.toFixed(2)}`;
      pen = 'L';
    }
    return d;
  }

  function drawOvals() {
    const answer = state.answer;
    const ab = answer.set.ab;
    let span = answer.set.lap + answer.set.pw;
    const all = [answer].concat(state.reference ? [state.reference.answer] : []);
    for (const a of all) for (const n of a.notches) if (n.oval) for (const v of n.oval.valve) if (v !== null) span = Math.max(span, Math.abs(v));
    const W = 420;
    const H = 260;
    const x = (p) => 30 + ((p + ab) / (2 * ab)) * (W - 50);
    const y = (v) => 15 + ((span - v) / (2 * span)) * (H - 35);
    const lines = [];
    const rule = (v, label) => lines.push(`<line x1="30" x2="${W - 20}" y1="${y(v)}" y2="${y(v)}" stroke="#8b1a1a" stroke-dasharray="4 3"/><text x="${W - 18}" y="${y(v) + 4}" font-size="10" fill="#8b1a1a">${label}</text>`);
    rule(answer.set.lap, 'lap');
    rule(-answer.set.lap, '−lap');
    lines.push(`<line x1="30" x2="${W - 20}" y1="${y(0)}" y2="${y(0)}" stroke="#999"/>`);
    const oval = (notch, colour, index) => {
      if (!notch.oval) return;
      const points = notch.oval.piston.map((p, i) => [p === null ? null : x(p), notch.oval.valve[i] === null ? null : y(notch.oval.valve[i])]);
      lines.push(`<path class="oval" data-notch="${index}" d="${path(points)}" fill="none" stroke="${colour}" stroke-width="1.5"/>`);
    };
    if (state.reference) state.reference.answer.notches.forEach((n, i) => oval(n, REFERENCE, i));
    answer.notches.forEach((n, i) => oval(n, COLOURS[i % COLOURS.length], i));
    const legend = answer.notches.map((n, i) => `<tspan fill="${COLOURS[i % COLOURS.length]}">${n.angle.toFixed(3)}°</tspan>`).join(' ');
    $('wb-ovals').innerHTML = `<svg viewBox="0 0 ${W} ${H}" role="img" aria-label="oval diagrams: valve travel against piston position">
      ${lines.join('')}<text x="32" y="${H - 4}" font-size="11">${legend}${state.reference ? ' <tspan fill="#888">reference in grey</tspan>' : ''}</text></svg>`;
  }

  const CURVES = [['cutoff', 'cut-off %'], ['lead', 'lead'], ['port', 'port opening']];

  function drawCurves() {
    const box = $('wb-curves');
    if (!state.curves) return;
    const sets = [state.curves].concat(state.reference && state.reference.curves ? [state.reference.curves] : []);
    box.innerHTML = CURVES.map(([name, label]) => {
      const W = 300;
      const H = 170;
      let low = 0;
      let high = 0;
      for (const c of sets) for (const n of c.notches) for (const end of ['front', 'back']) {
        const v = n[end][name];
        if (v !== null) { low = Math.min(low, v); high = Math.max(high, v); }
      }
      if (high === low) high = low + 1;
      const x = (a) => 30 + ((a + 45) / 90) * (W - 40);
      const y = (v) => 10 + ((high - v) / (high - low)) * (H - 30);
      const lines = [`<line x1="${x(0)}" x2="${x(0)}" y1="10" y2="${H - 20}" stroke="#bbb"/>`,
        `<line x1="30" x2="${W - 10}" y1="${y(0)}" y2="${y(0)}" stroke="#bbb"/>`,
        `<text x="${x(-45)}" y="${H - 6}" font-size="10">−45°</text><text x="${x(45) - 20}" y="${H - 6}" font-size="10">45°</text>`,
        `<text x="2" y="${y(high) + 8}" font-size="10">${high.toFixed(name === 'cutoff' ? 0 : 2)}</text><text x="2" y="${y(low)}" font-size="10">${low.toFixed(name === 'cutoff' ? 0 : 2)}</text>`];
      sets.slice().reverse().forEach((c, k) => {
        const reference = sets.length === 2 && k === 0;
        for (const [end, dash] of [['front', ''], ['back', '5 3']]) {
          const points = c.notches.map((n) => [x(n.angle), n[end][name] === null ? null : y(n[end][name])]);
          lines.push(`<path d="${path(points)}" fill="none" stroke="${reference ? REFERENCE : (end === 'front' ? '#1f4e9c' : '#c77700')}" stroke-dasharray="${dash}" stroke-width="1.5"/>`);
        }
      });
      return `<figure><figcaption>${label} <small>front solid, back dashed</small></figcaption><svg viewBox="0 0 ${W} ${H}">${lines.join('')}</svg></figure>`;
    }).join('');
  }

  // ---- the drawing and the fields find each other -----------------------------------------------

  function lightField(name) {
    for (const lit of document.querySelectorAll('#wb-drawing .dimension.lit')) lit.classList.remove('lit');
    for (const row of document.querySelectorAll('.wb-field.lit')) row.classList.remove('lit');
    if (!name) return;
    const dimension = document.querySelector(`#wb-drawing .dimension[data-field="${name}"]`);
    if (dimension) dimension.classList.add('lit');
    const row = document.querySelector(`.wb-field[data-field="${name}"]`);
    if (row) row.classList.add('lit');
  }

  // ---- the moving picture: the gear's poses of the first notch ----------------------------------

  const picture = (() => {
    let poses = null;
    let columns = null;
    let frame = 0;
    let timer = null;
    let ab = 1;
    const svg = () => $('wb-picture');
    function load(answer) {
      const notch = answer.notches[0];
      if (!notch || !notch.poses) return;
      poses = notch.poses;
      columns = answer.pose_columns;
      ab = answer.set.ab;
      draw();
    }
    function draw() {
      if (!poses) return;
      const row = poses[frame % poses.length];
      const at = (joint) => [row[columns.indexOf(`${joint}_x`)], row[columns.indexOf(`${joint}_y`)]];
      let minX = Infinity; let maxX = -Infinity; let minY = Infinity; let maxY = -Infinity;
      for (const r of [poses[0]]) for (let i = 2; i < columns.length; i += 1) {
        if (!/_x$/.test(columns[i]) || columns[i] === 'Z_x') continue;
        minX = Math.min(minX, r[i]); maxX = Math.max(maxX, r[i]); minY = Math.min(minY, r[i + 1]); maxY = Math.max(maxY, r[i + 1]);
      }
      minY -= ab * 1.3; maxY += ab * 0.4; minX -= ab * 0.5; maxX += ab * 0.5;
      const W = 420;
      const scale = W / (maxX - minX);
      const H = Math.ceil((maxY - minY) * scale);
      const p = (joint) => { const [x, y] = at(joint); return `${((x - minX) * scale).toFixed(1)},${((maxY - y) * scale).toFixed(1)}`; };
      const rods = [['A', 'B'], ['D', 'B'], ['A', 'O'], ['O', 'R'], ['R', 'P'], ['Q', 'T'], ['T', 'J'], ['E', 'J'], ['E', 'G'], ['E', 'S'], ['S', 'C'], ['D', 'D1'], ['D1', 'C']];
      svg().setAttribute('viewBox', `0 0 ${W} ${H}`);
      svg().innerHTML = rods.map(([a, b]) => `<polyline points="${p(a)} ${p(b)}" stroke="#333" stroke-width="2.5" stroke-linecap="round"/>`).join('')
        + ['A', 'B', 'D', 'O', 'R', 'P', 'H', 'Q', 'T', 'E', 'S', 'G', 'C'].map((j) => { const [cx, cy] = p(j).split(','); return `<circle cx="${cx}" cy="${cy}" r="2.5" fill="#fff" stroke="#333"/>`; }).join('');
      $('wb-crank').textContent = `${row[1]}° at lift-arm angle ${row[0].toFixed(3)}°`;
    }
    function step() { frame = (frame + 1) % poses.length; draw(); }
    function play() { if (!timer && poses) timer = setInterval(() => step(), 1000 / 45); $('wb-play').textContent = 'Pause'; }
    function pause() { clearInterval(timer); timer = null; $('wb-play').textContent = 'Play'; }
    return { load, step: () => { pause(); if (poses) step(); }, toggle: () => (timer ? pause() : play()) };
  })();

  // ---- downloads ------------------------------------------------------------------------------

  function download(name, text, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // ---- wiring ---------------------------------------------------------------------------------

  const tableEngine = new Engine(answered);
  const curveEngine = new Engine(curvesAnswered);
  const fileEngine = new Engine(fileAnswered);
  const pictureEngine = new Engine((answer) => { if (answer.status === 0) picture.load(answer); });

  form.addEventListener('input', (event) => { if (event.target.closest('#wb-fields') || event.target === inputs.title) readForm(event); });
  form.addEventListener('change', (event) => {
    if (event.target === inputs.piston) readForm(event);
    if (event.target.id === 'wb-unit') {
      const to = event.target.value;
      if ($('wb-convert').checked && convert(to)) { state.unit = to; changed('unit', false); return; }
      state.unit = to;
      keep();
      showDesign();
      study();
    }
  });
  $('wb-notches').addEventListener('change', (event) => { state.notches = event.target.value; keep(); study(); });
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
  $('wb-drawing').addEventListener('mouseover', (event) => {
    const dimension = event.target.closest && event.target.closest('.dimension');
    if (dimension && inputs[dimension.dataset.field]) inputs[dimension.dataset.field].focus();
  });
  document.addEventListener('keydown', (event) => {
    if (!event.target.closest || !event.target.closest('#workbench')) return;
    if (!(event.ctrlKey || event.metaKey)) return;
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey && state.at > 0) { event.preventDefault(); travel(state.at - 1); }
    else if (((key === 'z' && event.shiftKey) || key === 'y') && state.at < state.history.length - 1) { event.preventDefault(); travel(state.at + 1); }
  });
  $('wb-undo').addEventListener('click', () => state.at > 0 && travel(state.at - 1));
  $('wb-redo').addEventListener('click', () => state.at < state.history.length - 1 && travel(state.at + 1));
  $('wb-revert').addEventListener('click', () => { state.design = copy(state.loaded); changed('revert', false); });
  $('wb-pin').addEventListener('click', () => {
    if (!state.answer) return;
    state.reference = { design: copy(state.answerDesign), answer: state.answer, curves: state.curves };
    keep();
    render();
    drawCurves();
  });
  $('wb-unpin').addEventListener('click', () => { state.reference = null; keep(); render(); drawCurves(); });
  $('wb-play').addEventListener('click', () => picture.toggle());
  $('wb-step-frame').addEventListener('click', () => picture.step());
  // The results as the report writes them, asked for when wanted, of the design shown.
  let downloads = null;
  // The motion files as the report's --poses, --dxf, --gltf and --svg-motion write them.
  const MOTION_FILES = {
    poses_csv: ['poses.csv', 'text/csv'],
    poses_json: ['poses.json', 'application/json'],
    dxf: ['gear.dxf', 'image/vnd.dxf'],
    gltf: ['gear.gltf', 'model/gltf+json'],
    svg_motion: ['motion.svg', 'image/svg+xml'],
  };
  const downloaded = (answer, { format, file }) => {
    if (answer.status !== 0 || (file && !answer.files)) { $('wb-status').textContent = answer.error || `The file could not be made (status ${answer.status}).`; return; }
    if (file) {
      const [name, type] = MOTION_FILES[file];
      $('wb-status').textContent = '';
      download(name, answer.files[name], type);
      return;
    }
    download(`${state.answerDesign.title}.${format}`, answer[format], format === 'csv' ? 'text/csv' : 'application/json');
  };
  for (const button of document.querySelectorAll('#wb-motion-files button[data-file]')) {
    button.addEventListener('click', () => {
      if (!state.answerDesign) return;
      const shown = state.design;
      state.design = state.answerDesign;
      const asked = request({ angles: state.notches.split(',')[0], render: [] });
      state.design = shown;
      asked.files = { [button.dataset.file]: true };
      // The drawing: four poses a quarter turn apart and the motion's envelope.
      if (button.dataset.file === 'dxf') Object.assign(asked.files, { crank: '0:270:90', envelope: true });
      downloads = downloads || new Engine(downloaded);
      downloads.ask(asked, { file: button.dataset.file });
    });
  }
  for (const format of ['csv', 'json']) {
    $(`wb-${format}`).addEventListener('click', () => {
      if (!state.answerDesign) return;
      const shown = state.design;
      state.design = state.answerDesign;
      const asked = request({ angles: state.notches, render: [format] });
      state.design = shown;
      downloads = downloads || new Engine(downloaded);
      downloads.ask(asked, { format });
    });
  }

  // ---- the data file, shared with the classic program ----------------------------------------

  const classic = () => window.walschaerts;
  const fileStatus = (text, warning) => { $('wb-file-status').textContent = text; $('wb-file-status').classList.toggle('warning', Boolean(warning)); };
  state.sets = [];

  function fileAction(request, words) {
    const bytes = classic() && classic().dataFile();
    fileEngine.ask(request, { kind: 'datafile', dataFile: bytes, action: request.action, words });
  }

  async function fileAnswered(answer, context) {
    if (answer.status !== 0) {
      fileStatus(`${context.words ? `${context.words}: refused. ` : ''}${answer.error}`, true);
      if (answer.field) showFault(answer.field, answer.error);
      return;
    }
    if (context.action !== 'list') {
      try { await classic().replaceDataFile(answer.dataFile); } catch (error) { fileStatus(`The data file could not be stored: ${error}`, true); return; }
    }
    state.sets = answer.sets;
    const select = $('wb-sets');
    select.textContent = '';
    answer.sets.forEach((set, index) => {
      const option = document.createElement('option');
      option.value = String(index);
      option.textContent = `${index + 1}. ${set.title}${index >= answer.offered ? ' (not offered by the classic program)' : ''}`;
      select.append(option);
    });
    if (context.action === 'append') {
      select.value = String(answer.sets.length - 1);
      const place = answer.sets.length;
      fileStatus(place > answer.offered
        ? `Saved as set ${place}. The classic program's chooser offers only the first ${answer.offered} sets.`
        : `Saved as set ${place}.`, place > answer.offered);
    } else if (context.action === 'delete') {
      fileStatus(context.words);
    } else if (context.words) {
      fileStatus(context.words);
    }
    document.body.dataset.sets = String(answer.sets.length);
  }

  $('wb-sets').addEventListener('focus', () => fileAction({ action: 'list' }));
  $('wb-load').addEventListener('click', () => {
    const set = state.sets[Number($('wb-sets').value)];
    if (!set) return;
    const values = {};
    for (const name of LENGTHS) values[name] = String(set[name]);
    state.design = { title: set.title, piston: set.piston, values };
    state.loaded = copy(state.design);
    changed('load', false);
    fileStatus(`Set ${Number($('wb-sets').value) + 1}, ${set.title}, loaded.`);
  });
  $('wb-save').addEventListener('click', () => {
    const design = { title: state.design.title, piston: state.design.piston, ...state.design.values };
    fileAction({ action: 'append', design }, 'Save');
  });
  $('wb-delete').addEventListener('click', () => {
    const index = Number($('wb-sets').value);
    const set = state.sets[index];
    if (!set) return;
    fileAction({ action: 'delete', index }, `Set ${index + 1}, ${set.title}, deleted.`);
  });
  $('wb-open').addEventListener('click', () => $('wb-file-input').click());
  $('wb-file-input').addEventListener('change', async (event) => {
    const file = event.target.files && event.target.files[0];
    event.target.value = '';
    if (!file) return;
    try {
      await classic().replaceDataFile(new Uint8Array(await file.arrayBuffer()));
      fileAction({ action: 'list' }, `${file.name} is the data file now.`);
    } catch (error) { fileStatus(`${file.name} could not be opened: ${error}`, true); }
  });
  $('wb-download-file').addEventListener('click', () => {
    const bytes = classic() && classic().dataFile();
    if (!bytes) { fileStatus('There is no data file yet: save a set or open a data file.', true); return; }
    download('waldata', bytes, 'application/octet-stream');
  });

  // The two views of the page: the workbench first, the classic program one click away.
  function showView(view) {
    document.body.classList.toggle('classic-view', view === 'classic');
    document.body.classList.toggle('workbench-view', view !== 'classic');
    $('view-workbench').setAttribute('aria-pressed', String(view !== 'classic'));
    $('view-classic').setAttribute('aria-pressed', String(view === 'classic'));
  }
  // The address says which view is open (#classic), so that a link or a reload keeps it.
  const viewOfAddress = () => showView(location.hash === '#classic' ? 'classic' : 'workbench');
  $('view-workbench').addEventListener('click', () => { history.replaceState(null, '', '#workbench'); viewOfAddress(); });
  $('view-classic').addEventListener('click', () => { history.replaceState(null, '', '#classic'); viewOfAddress(); });
  window.addEventListener('hashchange', viewOfAddress);
  viewOfAddress();

  window.workbench = { state, study, travel, showView, engineBusy: () => tableEngine.busy || curveEngine.busy || pictureEngine.busy };
  inputs.title = $('wb-title');
  inputs.piston = $('wb-piston');
  tableEngine.ask({ fields: true, angles: [0] }, { fieldsOnly: true });
  // The sets of the stored data file, once the classic program has read its store.
  const listWhenStored = setInterval(() => {
    if (!classic() || !classic().waitingForKey) return;
    clearInterval(listWhenStored);
    fileAction({ action: 'list' });
  }, 100);
  study();
})();
