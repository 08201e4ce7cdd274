// How the page and its workers load the emscripten modules: each .wasm is fetched and
// compiled once, then every run instantiates it afresh. Served as application/wasm it is
// compiled while it downloads; a host that sends another type (application/octet-stream
// is common) gets the same module from its bytes, a little later.
'use strict';

self.wasmLoader = (() => {
  async function compileFromBytes(response) {
    return WebAssembly.compile(await response.arrayBuffer());
  }

  // A promise of the compiled module of `url`.
  async function compile(url) {
    const response = await fetch(url, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${url} could not be loaded (HTTP ${response.status})`);
    const type = (response.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
    if (type !== 'application/wasm' || !WebAssembly.compileStreaming) return compileFromBytes(response);
    // A proxy may still refuse the stream (a changed encoding, say): fetched again, as bytes.
    return WebAssembly.compileStreaming(response)
      .catch(() => fetch(url, { credentials: 'same-origin' }).then(compileFromBytes));
  }

  // Starts the emscripten module of `factory` (the MODULARIZE function of its .js) on the
  // module `compiled` resolves to, with the module options `options`; resolves to the
  // started module and rejects when the wasm cannot be loaded or instantiated, which
  // emscripten would otherwise leave pending for ever.
  function start(factory, compiled, options) {
    return new Promise((resolve, reject) => {
      factory({
        ...options,
        instantiateWasm(imports, receive) {
          compiled.then((module) => WebAssembly.instantiate(module, imports))
            .then((instance) => receive(instance), reject);
          return {};
        },
      }).then(resolve, reject);
    });
  }

  return { compile, start };
})();
