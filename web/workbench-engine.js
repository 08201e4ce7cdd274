// The engine's workers as the workbench asks them: one request in flight each, and of the
// requests asked meanwhile only the newest of each kind waits, so typing fast never queues
// stale work, and a worker asked for two things (the setup and the curves) does both.
import { state } from './workbench-state.js';

// The curves over the whole range of the lift arm.
export const CURVE_SWEEP = '-45:45:1';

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
      this.onAnswer(data, context);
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
export const tableRequest = (design) => request({ angles: state.notches, ovals: true,
  full_gear: false, each_notch: true }, design);
export const setupRequest = (design) => request({ setup_only: true, drawing: true,
  full_gear: !byCutoff() }, design);
// Once the table is shown: the curves, each notch answered, so that they end where the gear
// stops.
export const curvesRequest = (design) => request({ sweep: CURVE_SWEEP, full_gear: false,
  each_notch: true }, design);
