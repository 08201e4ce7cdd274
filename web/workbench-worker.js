// The workbench's engine in a worker: one module, started once, answering a study of the
// design in the request, or a change of the data file the page sends (listed, appended to,
// a set deleted), handing the file back as it is afterwards.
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

let engine = startEngine();

function call(module, name, request) {
  return JSON.parse(module.ccall(name, 'string', ['string'], [JSON.stringify(request)]));
}

async function answer({ kind, request, dataFile }) {
  engine = engine || startEngine();
  const module = await engine;
  if (kind !== 'datafile') return call(module, 'walschaerts_study', request);
  try { module.FS.unlink(DATA_FILE); } catch { /* none there yet */ }
  if (dataFile) module.FS.writeFile(DATA_FILE, dataFile);
  const result = call(module, 'walschaerts_data_file', { ...request, datafile: DATA_FILE });
  let bytes = null;
  try { bytes = module.FS.readFile(DATA_FILE); } catch { /* the file was never made */ }
  return { ...result, dataFile: bytes };
}

self.addEventListener('message', async ({ data }) => {
  try {
    self.postMessage({ id: data.id, ...(await answer(data)) });
  } catch (error) {
    engine = null;  // a module stopped in the middle of a call is started afresh
    self.postMessage({ id: data.id, status: 1, error: `The engine could not run: ${error}` });
  }
});
