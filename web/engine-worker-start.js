// How a worker starts its engine module: the wasm is compiled once as the worker starts
// (through wasm-loader.js, imported before this script and walschaerts-engine.js), and the
// module is started at once, so that the first request finds it ready. A module stopped in
// the middle of a call is dropped and started afresh by the next request.
'use strict';

self.engineWorker = (() => {
  const compiled = wasmLoader.compile('walschaerts-engine.wasm');

  // A module with no console output and the folder `folder` made for the worker's files.
  function startModule(folder) {
    const started = wasmLoader.start(createEngine, compiled, { print: () => {}, printErr: () => {} })
      .then((module) => { module.FS.mkdir(folder); return module; });
    started.catch(() => {});  // told with the request that finds it failed
    return started;
  }

  // The worker's engine: ready() resolves to the started module (starting it again after
  // drop()), drop() forgets a module that failed.
  function start(folder) {
    let started = startModule(folder);
    return {
      ready() {
        started = started || startModule(folder);
        return started;
      },
      drop() { started = null; },
    };
  }

  // The engine's answer, as its JSON text, to a call that takes the request as JSON text.
  // Posted as text, an answer of thousands of figures crosses to the page for the price of a
  // copy and is parsed there once, where a parsed one would be cloned on both sides.
  function text(module, name, request) {
    return module.ccall(name, 'string', ['string'], [JSON.stringify(request)]);
  }

  // The engine's answer, parsed.
  const call = (module, name, request) => JSON.parse(text(module, name, request));

  return { start, call, text };
})();
