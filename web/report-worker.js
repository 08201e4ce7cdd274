// The report panel's engine in a worker of its own: one module, started once, answers each
// request with one call (walschaerts_study) on the data file the page sends.
'use strict';

importScripts('wasm-loader.js', 'walschaerts-engine.js');

const compiled = wasmLoader.compile('walschaerts-engine.wasm');
const DATA_FILE = '/study/waldata';

function startEngine() {
  const started = wasmLoader.start(createEngine, compiled, { print: () => {}, printErr: () => {} })
    .then((module) => { module.FS.mkdir('/study'); return module; });
  started.catch(() => {});  // told with the request that finds it failed
  return started;
}

// Started before the first request comes, so that it finds the engine ready.
let engine = startEngine();

// The answer of the engine (page/study_answer.h) to `request`, on `dataFile` (bytes) or,
// with none, on the built-in set.
async function answer(request, dataFile) {
  engine = engine || startEngine();
  const module = await engine;
  const study = { ...request };
  if (dataFile) {
    module.FS.writeFile(DATA_FILE, dataFile);
    study.datafile = DATA_FILE;
  }
  return JSON.parse(module.ccall('walschaerts_study', 'string', ['string'], [JSON.stringify(study)]));
}

self.addEventListener('message', async ({ data }) => {
  const { id, request, dataFile } = data;
  try {
    self.postMessage({ id, ...(await answer(request, dataFile)), dataFile: Boolean(dataFile) });
  } catch (error) {
    engine = null;  // a module stopped in the middle of a call is started afresh
    self.postMessage({ id, status: 1, error: `The report could not run: ${error}` });
  }
});
