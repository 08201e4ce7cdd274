// The report panel's engine in a worker of its own: one module, started once, answers each
// request with one call (walschaerts_study) on the data file the page sends.
'use strict';

importScripts('wasm-loader.js', 'walschaerts-engine.js', 'engine-worker-start.js');

const DATA_FILE = '/study/waldata';
const engine = engineWorker.start('/study');

// The answer of the engine (page/study_answer.h) to `request`, on `dataFile` (bytes) or,
// with none, on the built-in set.
async function answer(request, dataFile) {
  const module = await engine.ready();
  const study = { ...request };
  if (dataFile) {
    module.FS.writeFile(DATA_FILE, dataFile);
    study.datafile = DATA_FILE;
  }
  return engineWorker.call(module, 'walschaerts_study', study);
}

self.addEventListener('message', async ({ data }) => {
  const { id, request, dataFile } = data;
  try {
    self.postMessage({ id, ...(await answer(request, dataFile)), dataFile: Boolean(dataFile) });
  } catch (error) {
    engine.drop();
    self.postMessage({ id, status: 1, error: `The report could not run: ${error}` });
  }
});
