// The moving picture of the design: the gear in elevation and, below it, the valve over its
// port face at a larger scale, for the notch chosen among the design's notches; played,
// paused or stepped either way, with the crank angle shown. The engine describes every frame
// of a revolution in the moving picture's own primitives (the ones the program's screen, the
// animated SVG and the CAD drawing draw), and this draws them as they are: the gear's points
// through the picture's scale, the valve and its port face in the screen's pixels. It asks
// its own worker once the table is shown, and only for the newest design.
import { Engine, request } from './workbench-engine.js';
import { state } from './workbench-state.js';

const $ = (id) => document.getElementById(id);
const SVG = 'http://www.w3.org/2000/svg';
const HOLD_MS = 20;  // a frame's time on the screen, as the program holds it

let picture = null;  // the engine's answer for the notch shown
let shapes = [];     // one element a part, in the order of picture.parts
let frame = 0;
let timer = null;
let asked = null;    // the design last asked for, drawn again for another notch
let chosen = 0;      // the notch chosen in the select, tried first for every design
let refused = new Map();  // why the engine could not give a notch of the design asked, by index
let asking = 0;      // the number of the last asking: answers of an earlier one are dropped
const engine = new Engine(loaded);

function notchItems() {
  return state.notches.split(',').map((item) => item.trim()).filter((item) => item !== '');
}

const notchLabel = (item) => (item.endsWith('%') ? `${item} cut-off` : `${item}°`);

// The select of the design's notches, the one chosen kept while it is still among them.
function showNotches() {
  const select = $('wb-picture-notch');
  const items = notchItems();
  if (select.dataset.items === items.join(',')) return;
  select.dataset.items = items.join(',');
  select.replaceChildren(...items.map((item, k) => new Option(notchLabel(item), String(k))));
  if (chosen >= items.length) chosen = 0;
  select.selectedIndex = chosen;
}

// The select says which notch the picture shows, and marks those the engine could not give.
function markNotches(shown) {
  const select = $('wb-picture-notch');
  const items = notchItems();
  [...select.options].forEach((option, k) => {
    option.textContent = notchLabel(items[k]) + (refused.has(k) ? ' (cannot be given)' : '');
  });
  if (shown !== null) select.selectedIndex = shown;
}

// The picture of the design for the notch chosen; where the engine cannot give that notch
// (a cut-off beyond full gear, an angle the gear cannot be put together at), the next of the
// list it can give, going round to those before it.
export function follow(design) {
  asked = design;
  showNotches();
  refused = new Map();
  asking += 1;
  const count = notchItems().length;
  if (!count) return;
  const order = Array.from({ length: count }, (_, k) => (chosen + k) % count);
  askNotch(design, order);
}

function askNotch(design, order) {
  const [index, ...rest] = order;
  engine.ask(request({ angles: notchItems()[index] }, design), { kind: 'picture', design, index, rest, asking });
}

function loaded(answer, context) {
  if (context.asking !== asking) return;  // a newer design's or notch's picture is on its way
  if (answer.status !== 0) {
    refused.set(context.index, answer.error);
    if (context.rest.length) { askNotch(context.design, context.rest); return; }
    markNotches(null);
    // Nothing to play: the last picture stays, greyed out, still, under the reasons.
    pause();
    picture = null;
    enableControls(false);
    $('wb-motion').classList.add('stale');
    $('wb-picture-note').textContent = '';
    const items = notchItems();
    const why = [...refused].sort(([a], [b]) => a - b).map(([k, error]) => (refused.size > 1 ? `${notchLabel(items[k])}: ${error}` : error));
    $('wb-crank').textContent = `No picture: ${why.join('; ')}`;
    return;
  }
  $('wb-motion').classList.remove('stale');
  enableControls(true);
  markNotches(context.index);
  $('wb-picture-note').textContent = context.index === chosen ? ''
    : `${notchLabel(notchItems()[chosen])} cannot be given: ${refused.get(chosen)}. Shown instead: ${notchLabel(notchItems()[context.index])}.`;
  picture = answer;
  build();
  frame %= picture.frames.length;
  draw();
}

// Play and the steps, off while there is no picture; the focus then goes to the choice of
// notch rather than fall to the page.
function enableControls(on) {
  const buttons = ['wb-step-back', 'wb-play', 'wb-step-frame'].map($);
  if (!on && buttons.includes(document.activeElement)) $('wb-picture-notch').focus();
  for (const button of buttons) button.disabled = !on;
}

function element(name, attributes) {
  const made = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
  return made;
}

// One element for each part: the gear's in a group that puts its points on the screen
// (x across from the cylinder, y up), the rest in the screen's pixels as they are.
function build() {
  const svg = $('wb-picture');
  const { scale, offset, row } = picture.screen;
  svg.setAttribute('viewBox', picture.view.join(' '));
  const gear = element('g', { transform: `matrix(${scale} 0 0 ${-scale} ${offset * scale} ${row})` });
  const screen = element('g', {});
  shapes = picture.parts.map((part) => {
    const name = part.kind === 'circle' ? 'circle' : part.kind === 'path' && part.moves.length === 0 ? 'polyline' : 'path';
    const shape = element(name, {
      'data-part': part.part, stroke: part.colour, fill: 'none', 'vector-effect': 'non-scaling-stroke',
    });
    if (part.dashed) shape.setAttribute('stroke-dasharray', '4 3');
    (part.gear ? gear : screen).append(shape);
    return shape;
  });
  svg.replaceChildren(screen, gear);
  picture.parts.forEach((part, k) => { if (part.still) place(k, part.still); });
}

// A part's shape in one frame: a path's points, an arc's centre, radius and ends, a circle's
// centre and radius in pixels.
function place(k, shape) {
  const part = picture.parts[k];
  const element = shapes[k];
  if (part.kind === 'circle') {
    const r = part.gear ? shape[2] / picture.screen.scale : shape[2];
    element.setAttribute('cx', shape[0]);
    element.setAttribute('cy', shape[1]);
    element.setAttribute('r', r);
  } else if (part.kind === 'arc') {
    const [x, y, r, from, to] = shape;
    const end = (degrees) => `${x + r * Math.cos((degrees * Math.PI) / 180)},${y + r * Math.sin((degrees * Math.PI) / 180)}`;
    // Anticlockwise in the gear's frame, whose y runs up: the positive sweep.
    element.setAttribute('d', `M${end(from)} A${r},${r} 0 ${to - from > 180 ? 1 : 0} 1 ${end(to)}`);
  } else if (element.localName === 'polyline') {
    const points = [];
    for (let i = 0; i < shape.length; i += 2) points.push(`${shape[i]},${shape[i + 1]}`);
    element.setAttribute('points', points.join(' '));
  } else {
    let d = `M${shape[0]},${shape[1]}`;
    for (let i = 2; i < shape.length; i += 2) d += ` ${part.moves.includes(i / 2 - 1) ? 'M' : 'L'}${shape[i]},${shape[i + 1]}`;
    element.setAttribute('d', d);
  }
}

function draw() {
  const shown = picture.frames[frame];
  let moving = 0;
  picture.parts.forEach((part, k) => { if (!part.still) place(k, shown.shapes[moving++]); });
  const target = picture.cutoff_target !== undefined ? ` (${picture.cutoff_target}% cut-off)` : '';
  $('wb-crank').textContent = `crank ${shown.crank}° · lift arm ${picture.angle.toFixed(3)}°${target}`;
  $('wb-picture').dataset.crank = String(shown.crank);
}

function step(by) {
  if (!picture) return;
  const count = picture.frames.length;
  frame = (frame + by + count) % count;
  draw();
}

// Playing stops when the picture is out of sight (the classic program's view open), so that it
// takes nothing from the program's own moving picture.
function play() {
  if (timer || !picture) return;
  timer = setInterval(() => {
    if ($('wb-picture').getClientRects().length === 0) pause();
    else step(1);
  }, HOLD_MS);
  $('wb-play').textContent = 'Pause';
}

function pause() {
  clearInterval(timer);
  timer = null;
  $('wb-play').textContent = 'Play';
}

export function busy() { return engine.busy; }

export function wirePicture() {
  $('wb-play').addEventListener('click', () => (timer ? pause() : play()));
  $('wb-step-frame').addEventListener('click', () => { pause(); step(1); });
  $('wb-step-back').addEventListener('click', () => { pause(); step(-1); });
  $('wb-picture-notch').addEventListener('change', (event) => {
    chosen = event.target.selectedIndex;
    follow(asked || state.design);
  });
}
