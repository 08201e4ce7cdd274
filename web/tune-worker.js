// The tuner's engine in a worker of its own: one call (walschaerts_tune) a tuning. While
// the call runs the worker takes no message, so the engine posts its progress from inside
// the call, and the stop button is seen there: the page hands the worker a blob URL and
// revokes it to ask for a stop, which a synchronous request for it then finds.
'use strict';

importScripts('wasm-loader.js', 'walschaerts-engine.js', 'engine-worker-start.js');

const DATA_FILE = '/tune/waldata';
const PROGRESS_EVERY = 0.15;  // seconds between progress messages, well inside a quarter second

const engine = engineWorker.start('/tune');

// Whether the page has asked for a stop: its blob URL is gone.
function stopAsked(stopUrl) {
  if (!stopUrl) return false;
  try {
    const request = new XMLHttpRequest();
    request.open('GET', stopUrl, false);
    request.send();
    return request.status !== 200;
  } catch {
    return true;
  }
}

async function tune(id, request, dataFile, stopUrl) {
  const module = await engine.ready();
  const tuning = { arguments: request.arguments || [] };
  if (request.design) tuning.design = request.design;  // the workbench's design, not the built-in set
  if (dataFile) {
    module.FS.writeFile(DATA_FILE, dataFile);
    tuning.datafile = DATA_FILE;
  }
  module.tuneProgress = (variants, best, seconds, budget) => {
    self.postMessage({ id, progress: { variants, best: Number.isFinite(best) ? best : null, seconds, budget } });
    return stopAsked(stopUrl);
  };
  const text = module.ccall('walschaerts_tune', 'string', ['string', 'number'],
                            [JSON.stringify(tuning), PROGRESS_EVERY]);
  return JSON.parse(text);
}

// The tuned set under its new title at the end of the data file (a fresh one when the
// page has none yet); answers with the file's new bytes.
async function save(design, dataFile) {
  const module = await engine.ready();
  if (dataFile) module.FS.writeFile(DATA_FILE, dataFile);
  else if (module.FS.analyzePath(DATA_FILE).exists) module.FS.unlink(DATA_FILE);
  const saved = JSON.parse(module.ccall('walschaerts_append_design', 'string', ['string', 'string'],
                                        [JSON.stringify({ design }), DATA_FILE]));
  return saved.ok ? { ...saved, dataFile: module.FS.readFile(DATA_FILE) } : saved;
}

self.addEventListener('message', async ({ data }) => {
  const { id, request, dataFile, stopUrl } = data;
  if (data.save) {
    try {
      self.postMessage({ id, saved: await save(data.save, dataFile) });
    } catch (error) {
      self.postMessage({ id, saved: { ok: false, why: String(error) } });
    }
    return;
  }
  try {
    self.postMessage({ id, done: true, ...(await tune(id, request, dataFile, stopUrl)) });
  } catch (error) {
    engine.drop();
    self.postMessage({ id, done: true, status: 1, messages: `The tuner could not run: ${error}` });
  }
});
