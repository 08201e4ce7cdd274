// The batch report in a worker of its own: each request runs the report's module afresh on
// the data file the page sends.
'use strict';

importScripts('wasm-loader.js', 'walschaerts-report.js');

const compiled = wasmLoader.compile('walschaerts-report.wasm');

const FOLDER = '/report';
const decoder = () => new TextDecoder();

// One run of walschaerts-report with `args`; returns its status, standard output and error,
// and the chart when one is asked for.
async function runReport(args, dataFile, chart) {
  const out = [];
  const err = [];
  const module = await wasmLoader.start(createReport, compiled, {
    noInitialRun: true,
    print: () => {},
    printErr: () => {},
    preRun: [(instance) => {
      instance.FS.init(() => null, (byte) => out.push(byte), (byte) => err.push(byte));
    }],
  });
  module.FS.mkdir(FOLDER);
  const full = [...args, '--jobs=1'];  // the browser build has no threads
  if (chart) full.push(`--svg=${FOLDER}/chart.svg`);
  if (dataFile) {
    module.FS.writeFile(`${FOLDER}/waldata`, dataFile);
    full.push(`${FOLDER}/waldata`);
  }
  let status;
  try {
    status = module.callMain(full);
  } catch (error) {
    err.push(...new TextEncoder().encode(`walschaerts-report: ${error}\n`));
    status = 1;
  }
  let svg = null;
  if (chart && status === 0) {
    try { svg = module.FS.readFile(`${FOLDER}/chart.svg`, { encoding: 'utf8' }); } catch (error) { svg = null; }
  }
  return {
    status,
    out: decoder().decode(new Uint8Array(out)),
    err: decoder().decode(new Uint8Array(err)),
    svg,
  };
}

self.addEventListener('message', async ({ data }) => {
  const { id } = data;
  try {
    await answer(data);
  } catch (error) {
    self.postMessage({ id, status: 1, errors: `The report could not run: ${error}` });
  }
});

// The table, CSV and JSON are three runs of the report; the chart a fourth, whose refusal
// (too many angles for one chart) leaves the rest standing.
async function answer({ id, args, dataFile }) {
  const table = await runReport([...args, '--format=text'], dataFile, false);
  if (table.status !== 0) {
    self.postMessage({ id, status: table.status, errors: table.err, dataFile: Boolean(dataFile) });
    return;
  }
  const csv = await runReport([...args, '--format=csv'], dataFile, false);
  const json = await runReport([...args, '--format=json'], dataFile, false);
  const failed = [csv, json].find((run) => run.status !== 0);
  const chart = failed ? null : await runReport([...args, '--format=csv'], dataFile, true);
  self.postMessage({
    id,
    status: failed ? failed.status : 0,
    errors: failed ? failed.err : table.err,
    text: table.out,
    svg: chart && chart.status === 0 ? chart.svg : null,
    chartError: chart && chart.status !== 0 ? chart.err.split('\n')[0] : null,
    csv: csv.out,
    json: json.out,
    dataFile: Boolean(dataFile),
  });
}
