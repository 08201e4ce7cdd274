// The engine's workers as the workbench asks them: one request in flight each, and of the
// requests asked meanwhile only the newest of each kind waits, so typing fast never queues
// stale work, and a worker asked for two things (the setup and the curves) does both.
import { state } from './workbench-state.js';

// The curves over the whole range of the lift arm.
const CURVE_SWEEP = '-45:45:1';

export class Engine {
  // `order`: the kinds (context.slot) in the order they are sent when several wait.
  constructor(onAnswer, order = []) {
    this.worker = new Worker('workbench-worker.js');
    this.busy = false;
    this.waiting = new Map();  // the newest request of each kind, by context.slot
    this.order = order;
    this.next = 1;
    this.onAnswer = onAnswer;
    this.worker.addEventListener('message', ({ data }) => {
      const { context, sent } = this.inFlight;
      context.engine = performance.now() - sent;
      this.busy = false;
      this.onAnswer(data.text === undefined ? data : JSON.parse(data.text), context);
      const slot = this.order.find((kind) => this.waiting.has(kind)) ?? this.waiting.keys().next().value;
      if (slot === undefined) return;
      const { request, context: next } = this.waiting.get(slot);
      this.waiting.delete(slot);
      this.ask(request, next);
    });
  }

  ask(request, context) {
    if (this.busy) { this.waiting.set(context.slot || '', { request, context }); return; }
    this.busy = true;
    this.inFlight = { context, sent: performance.now() };
    this.worker.postMessage({ id: this.next++, request, kind: context.kind, dataFile: context.dataFile });
  }
}

// The engine's request for a design (the one in the form unless another is given), with the
// chosen unit and what else is asked.
export function request(extra, design = state.design) {
  const asked = { design: { title: design.title, piston: design.piston, ...design.values },
    ro_criterion: 'total', ...extra };
  if (state.unit) asked.unit = state.unit;
  return asked;
}

// What every change asks for, in two workers side by side so that neither waits for the
// other: the table of the chosen notches with their ovals (each notch answered, one that
// cannot be solved with its reason), and the setup's full gear (found with the table when a
// notch is given by its cut-off) with the dimension drawing.
const byCutoff = () => state.notches.includes('%');
export const tableRequest = (design, notches = state.notches) => request({ angles: notches,
  ovals: true, full_gear: false, each_notch: true }, design);
export const setupRequest = (design) => request({ setup_only: true, drawing: true,
  full_gear: !byCutoff() }, design);
// Once the table is shown: the curves, each notch answered, so that they end where the gear
// stops.
export const curvesRequest = (design) => request({ sweep: CURVE_SWEEP, full_gear: false,
  each_notch: true }, design);

// A list of notches in shares for `count` workers, in order: only a plain list of angles and
// cut-offs is shared out, so that one the engine cannot read is refused as a whole, in its
// own words.
const PLAIN_NOTCH = /^[+-]?(\d+\.?\d*|\.\d+)%?$/;
function shareNotches(notches, count) {
  const items = notches.split(',').map((item) => item.trim());
  if (count < 2 || items.length < 2 || !items.every((item) => PLAIN_NOTCH.test(item))) return [notches];
  const size = Math.ceil(items.length / Math.min(count, items.length));
  const shares = [];
  for (let at = 0; at < items.length; at += size) shares.push(items.slice(at, at + size).join(', '));
  return shares;
}

// The table asked of several workers at once, a share of the notches each, and answered as
// one table when every share is in: each notch is a revolution of the gear (a cut-off a
// search of several), and the table is what typing waits for. One worker where the machine
// has few cores to run them side by side.
export class TableEngines {
  constructor(onAnswer, count = navigator.hardwareConcurrency >= 4 ? 2 : 1) {
    this.engines = Array.from({ length: count }, () => new Engine((answer, context) => this.shareAnswered(answer, context)));
    this.onAnswer = onAnswer;
  }

  get busy() { return this.engines.some((engine) => engine.busy); }

  // A request of another kind (the field table) goes to the first worker alone.
  askOne(request, context) { this.engines[0].ask(request, context); }

  ask(design, context) {
    const shares = shareNotches(state.notches, this.engines.length);
    const table = { context, answers: [], left: shares.length };
    shares.forEach((notches, share) => this.engines[share].ask(tableRequest(design, notches), { table, share }));
  }

  shareAnswered(answer, { table, share, engine, ...single }) {
    if (!table) { this.onAnswer(answer, single); return; }
    table.answers[share] = answer;
    table.context.engine = Math.max(table.context.engine || 0, engine);
    table.left -= 1;
    if (table.left === 0) this.onAnswer(joined(table.answers), table.context);
  }
}

// The answers of the shares as one: the first refusal, or the first answer with every
// share's notches.
function joined(answers) {
  return answers.find((answer) => answer.status !== 0)
    || { ...answers[0], notches: answers.flatMap((answer) => answer.notches) };
}
