// The oval diagrams of the chosen notches (valve travel against piston position) and the
// curves of cut-off, lead and port opening over the whole range of the lift arm, drawn as
// SVG, with the pinned reference in grey under the design.
import { state } from './workbench-state.js';

const $ = (id) => document.getElementById(id);

const COLOURS = ['#1f4e9c', '#2e7d32', '#c77700', '#8e44ad', '#00838f', '#5d4037'];
const REFERENCE = '#b0b0b0';

// A path through the points in tenths of the plot's unit, drawn in a group scaled by a tenth
// (`TENTHS`): whole numbers are quicker to write and to read back than decimals, and the
// ovals are thousands of points redrawn on every keystroke.
const TENTHS = 'transform="scale(0.1)" fill="none" stroke-width="15"';
function path(points) {
  let d = '';
  let pen = 'M';
  for (const [x, y] of points) {
    if (x === null || y === null || !Number.isFinite(x) || !Number.isFinite(y)) { pen = 'M'; continue; }
    d += pen + Math.round(x * 10) + ',' + Math.round(y * 10);
    pen = 'L';
  }
  return d;
}

// A notch's oval is drawn when it has one and no joint missed its place in its revolution
// (then its figures are no real motion).
const drawn = (notch) => Boolean(notch.oval) && !notch.fault;

export function drawOvals() {
  const answer = state.answer;
  const ab = answer.set.ab;
  let span = answer.set.lap + answer.set.pw;
  const all = [answer].concat(state.reference && state.reference.answer ? [state.reference.answer] : []);
  for (const a of all) for (const n of a.notches) if (n.oval) for (const v of n.oval.valve) if (v !== null) span = Math.max(span, Math.abs(v));
  const W = 420;  // room at the right for the lap's labels
  const H = 260;
  const x = (p) => 30 + ((p + ab) / (2 * ab)) * (W - 60);
  const y = (v) => 15 + ((span - v) / (2 * span)) * (H - 35);
  const lines = [];
  const rule = (v, label) => lines.push(`<line x1="30" x2="${W - 30}" y1="${y(v)}" y2="${y(v)}" stroke="#8b1a1a" stroke-dasharray="4 3"/><text x="${W - 27}" y="${y(v) + 4}" font-size="10" fill="#8b1a1a">${label}</text>`);
  rule(answer.set.lap, 'lap');
  rule(-answer.set.lap, '−lap');
  lines.push(`<line x1="30" x2="${W - 30}" y1="${y(0)}" y2="${y(0)}" stroke="#999"/>`);
  const ovals = [];
  const oval = (notch, colour, index) => {
    if (!drawn(notch)) return;
    const points = notch.oval.piston.map((p, i) => [p === null ? null : x(p), notch.oval.valve[i] === null ? null : y(notch.oval.valve[i])]);
    ovals.push(`<path class="oval" data-notch="${index}" d="${path(points)}" stroke="${colour}"/>`);
  };
  if (state.reference && state.reference.answer) state.reference.answer.notches.forEach((n, i) => oval(n, REFERENCE, i));
  answer.notches.forEach((n, i) => oval(n, COLOURS[i % COLOURS.length], i));
  lines.push(`<g ${TENTHS}>${ovals.join('')}</g>`);
  // The angles of the ovals drawn, each in its colour.
  const legend = answer.notches.map((n, i) => (drawn(n) ? `<tspan fill="${COLOURS[i % COLOURS.length]}">${n.angle.toFixed(3)}°</tspan>` : ''))
    .filter(Boolean).join(' ');
  $('wb-ovals').innerHTML = `<svg viewBox="0 0 ${W} ${H}" role="img" aria-label="oval diagrams: valve travel against piston position">
    ${lines.join('')}<text x="32" y="${H - 4}" font-size="11">${legend}${state.reference ? ' <tspan fill="#888">reference in grey</tspan>' : ''}</text></svg>`;
}

const CURVES = [['cutoff', 'cut-off %'], ['lead', 'lead'], ['port', 'port opening']];

// A notch of the curves where the gear cannot be put together at every crank degree: the
// curves have a gap there.
const stopped = (notch) => notch.fault !== undefined;

// Where the curves stop in each gear, going out from mid gear, and why: the gear's reason at
// the first notch it cannot give.
function curveStops(notches) {
  const words = [];
  for (const [name, sign] of [['forward', 1], ['backward', -1]]) {
    const outwards = notches.filter((n) => n.angle !== null && n.angle * sign >= 0)
      .sort((a, b) => (a.angle - b.angle) * sign);
    const at = outwards.findIndex(stopped);
    if (at < 0) continue;
    const stop = outwards[at];
    const where = at === 0 ? `no gear ${name}` : `no gear beyond ${outwards[at - 1].angle}° ${name}`;
    const [, crank, why] = /^at crank angle (-?\d+): (.*)$/.exec(stop.fault) || [null, null, stop.fault];
    words.push(`${where}: at ${stop.angle}°${crank === null ? '' : `, crank angle ${crank}`}, ${why}`);
  }
  return words;
}

export function drawCurves() {
  const box = $('wb-curves');
  if (!state.curves) return;
  const sets = [state.curves].concat(state.reference && state.reference.curves ? [state.reference.curves] : []);
  box.innerHTML = CURVES.map(([name, label]) => {
    const W = 300;
    const H = 170;
    let low = 0;
    let high = 0;
    for (const c of sets) for (const n of c.notches) for (const end of ['front', 'back']) {
      const v = stopped(n) ? null : n[end][name];
      if (v !== null) { low = Math.min(low, v); high = Math.max(high, v); }
    }
    if (high === low) high = low + 1;
    const x = (a) => 30 + ((a + 45) / 90) * (W - 40);
    const y = (v) => 10 + ((high - v) / (high - low)) * (H - 30);
    const lines = [`<line x1="${x(0)}" x2="${x(0)}" y1="10" y2="${H - 20}" stroke="#bbb"/>`,
      `<line x1="30" x2="${W - 10}" y1="${y(0)}" y2="${y(0)}" stroke="#bbb"/>`,
      `<text x="${x(-45)}" y="${H - 6}" font-size="10">−45°</text><text x="${x(45) - 20}" y="${H - 6}" font-size="10">45°</text>`,
      `<text x="2" y="${y(high) + 8}" font-size="10">${high.toFixed(name === 'cutoff' ? 0 : 2)}</text><text x="2" y="${y(low)}" font-size="10">${low.toFixed(name === 'cutoff' ? 0 : 2)}</text>`];
    const curves = [];
    sets.slice().reverse().forEach((c, k) => {
      const reference = sets.length === 2 && k === 0;
      for (const [end, dash] of [['front', ''], ['back', '50 30']]) {
        const points = c.notches.map((n) => (n.angle === null || stopped(n) || n[end][name] === null
          ? [null, null] : [x(n.angle), y(n[end][name])]));
        curves.push(`<path d="${path(points)}" stroke="${reference ? REFERENCE : (end === 'front' ? '#1f4e9c' : '#c77700')}" stroke-dasharray="${dash}"/>`);
      }
    });
    lines.push(`<g ${TENTHS}>${curves.join('')}</g>`);
    return `<figure><figcaption>${label} <small>front solid, back dashed</small></figcaption><svg viewBox="0 0 ${W} ${H}">${lines.join('')}</svg></figure>`;
  }).join('') + curveStops(state.curves.notches).map((line) => `<p class="wb-curves-stop">${line}</p>`).join('');
}
