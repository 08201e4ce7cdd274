// The results as figures: the setup of the gear (with full gear in both gears) and the table
// of valve events of the chosen notches, printed to the decimals of the report's text, with
// the back-less-front differences and, when a reference is pinned, its rows and the change.
import { state } from './workbench-state.js';

const $ = (id) => document.getElementById(id);
const fixed = (value, decimals) => (value === null || value === undefined ? '-' : value.toFixed(decimals));
const unitMark = () => (state.unit ? ` ${state.unit}` : '');

// Full gear comes with the table when a notch is given by its cut-off, else in the answer of
// its own (`setup`, of the same design), and is told as being worked out until then.
export function showSetup(answer, setup) {
  const s = answer.setup;
  const fullGear = s.full_gear || (setup && setup.setup.full_gear);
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
  if (fullGear) lines.push(full('forward', fullGear.forward), full('backward', fullGear.backward));
  else lines.push('full gear forward and backward: being worked out');
  $('wb-setup').innerHTML = lines.map((line) => `<li>${line}</li>`).join('');
}

const EVENTS = [['lead', 3], ['port', 3], ['cutoff', 1], ['release', 1], ['compression', 1]];

// A notch where a joint missed its place has figures worked out all the same, which mean
// nothing: they are not shown.
function rowCells(notch) {
  const cells = [fixed(notch.angle, 3)];
  const shown = (value) => (notch.fault ? null : value);
  for (const end of ['front', 'back'])
    for (const [name, decimals] of EVENTS) cells.push(fixed(shown(notch[end][name]), decimals));
  cells.push(fixed(shown(notch.maxdie), 3));
  return cells;
}

// Back less front of lead, port opening and cut-off: what an even gear keeps small.
function differences(notch) {
  return ['lead', 'port', 'cutoff'].map((name) => {
    const f = notch.front[name];
    const b = notch.back[name];
    if (f === null || b === null || notch.fault) return '-';
    return (b - f).toFixed(name === 'cutoff' ? 1 : 3).replace(/^-(0\.0+)$/, '$1');
  });
}

export function showTable(answer) {
  const reference = state.reference && state.reference.answer;
  const targets = answer.notches.some((notch) => notch.cutoff_target !== undefined);
  const head = `<tr><th rowspan="2">${targets ? 'target' : ''}</th><th rowspan="2">angle °</th>
    <th colspan="5">front of cylinder</th><th colspan="5">back of cylinder</th><th rowspan="2" title="the greatest slip of the die in the link">die slip</th>
    <th colspan="3" class="diff">back − front</th></tr>
    <tr>${'<th>lead</th><th>port</th><th>cut-off %</th><th>release %</th><th>compr. %</th>'.repeat(2)}
    <th class="diff">lead</th><th class="diff">port</th><th class="diff">cut-off</th></tr>`;
  const body = [];
  answer.notches.forEach((notch, index) => {
    const target = notch.cutoff_target === undefined || notch.cutoff_target === null ? '' : `${notch.cutoff_target}% →`;
    // A notch the gear cannot give says why in a row of its own; the others still show.
    const missing = [notch.fault, notch.front.why, notch.back.why].filter(Boolean).join('; ');
    body.push(`<tr class="current${notch.solved === false ? ' unsolved' : ''}"${missing ? ` title="${missing}"` : ''}><td>${target}</td>${rowCells(notch).map((c) => `<td>${c}</td>`).join('')}${differences(notch).map((c) => `<td class="diff">${c}</td>`).join('')}</tr>`);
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
