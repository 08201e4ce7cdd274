// The workbench's engine in a worker: one module, started once, answering a study of the
// design in the request, or a change of the data file the page sends (listed, appended to,
// a set deleted), handing the file back as it is afterwards. A study or picture is answered
// with the engine's JSON text as it is, for the page to parse.
'use strict';

importScripts('wasm-loader.js', 'walschaerts-engine.js', 'engine-worker-start.js');

const DATA_FILE = '/study/waldata';
const engine = engineWorker.start('/study');

async function answer({ kind, request, dataFile }) {
  const module = await engine.ready();
  if (kind === 'picture') return { text: engineWorker.text(module, 'walschaerts_picture', request) };
  if (kind !== 'datafile') return { text: engineWorker.text(module, 'walschaerts_study', request) };
  try { module.FS.unlink(DATA_FILE); } catch { /* none there yet */ }
  if (dataFile) module.FS.writeFile(DATA_FILE, dataFile);
  const result = engineWorker.call(module, 'walschaerts_data_file', { ...request, datafile: DATA_FILE });
  let bytes = null;
  try { bytes = module.FS.readFile(DATA_FILE); } catch { /* the file was never made */ }
  return { ...result, dataFile: bytes };
}

self.addEventListener('message', async ({ data }) => {
  try {
    self.postMessage({ id: data.id, ...(await answer(data)) });
  } catch (error) {
    engine.drop();
    self.postMessage({ id: data.id, status: 1, error: `The engine could not run: ${error}` });
  }
});
