// The engine's workers as the workbench asks them: one request in flight each, and only the
// newest of the requests asked meanwhile waits, so typing fast never queues stale work.
import { state } from './workbench-state.js';

export class Engine {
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

// The engine's request for a design (the one in the form unless another is given), with the
// chosen unit and what else is asked.
export function request(extra, design = state.design) {
  const asked = { design: { title: design.title, piston: design.piston, ...design.values },
    ro_criterion: 'total', ...extra };
  if (state.unit) asked.unit = state.unit;
  return asked;
}
