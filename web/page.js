// The page around the browser build: the terminal pane and the canvas of the interactive
// program, its keys, its stored files and buttons, and the report panel.
'use strict';

(() => {
  // The program's files (waldata, results) live here, kept in the browser's IndexedDB.
  const FOLDER = '/designs';
  const DATA_FILE = 'waldata';
  const RESULTS_FILE = 'results';
  const WIDTH = 640;
  const HEIGHT = 480;

  // Compiled once, while the page sets itself up, and instantiated afresh for every run.
  const compiledProgram = wasmLoader.compile('walschaerts.wasm');

  const $ = (id) => document.getElementById(id);
  const statusLine = $('status');
  const showStatus = (text) => { statusLine.textContent = text; };

  // ---- keys: the same codes as the desktop program ------------------------------------

  // Cursor, editing and function keys: 0, then the PC scan code.
  const SCAN_CODES = {
    ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
    PageUp: 73, PageDown: 81, Insert: 82, Delete: 83,
    F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
    F11: 133, F12: 134,
  };

  function keyCodes(event) {
    if (event.metaKey || event.isComposing) return null;
    switch (event.key) {
      case 'Enter': return [13];
      case 'Backspace': return [8];
      case 'Escape': return [27];
      // Tab and Shift+Tab are the page's: they take the keyboard on from the program, so
      // that it can always be left by the keyboard alone (the program asks for no Tab).
      case 'Tab': return null;
      default: break;
    }
    const scan = SCAN_CODES[event.key];
    if (scan !== undefined) return [0, scan];
    // Ctrl with a key is the browser's (reload, copy, close); Ctrl with Alt is AltGr, which
    // types a character.
    if (event.ctrlKey && !event.altKey) return null;
    const characters = [...event.key];
    return characters.length === 1 ? [characters[0].codePointAt(0)] : null;
  }

  const program = $('program');
  const keySink = $('key-sink');

  // Keys go to the program only while it has the keyboard: the focus is in its panes (the
  // key sink) or on its on-screen keys. Elsewhere Space, the arrows and Page Down are the
  // page's own and scroll it.
  const programHasKeyboard = () => program.contains(document.activeElement);

  function giveProgramKeyboard() {
    if (document.activeElement !== keySink) keySink.focus({ preventScroll: true });
  }

  const keys = [];
  let keyWaiter = null;

  function pressKeys(codes) {
    keys.push(...codes);
    if (keyWaiter && keys.length) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake(keys.shift());
    }
  }

  const textCodes = (text) => [...text].map((character) => character.codePointAt(0));

  window.addEventListener('keydown', (event) => {
    if (!programHasKeyboard()) return;
    const codes = keyCodes(event);
    // A soft keyboard's keys come as "Unidentified": their text arrives as input below.
    if (!codes) return;
    event.preventDefault();
    event.stopPropagation();
    pressKeys(codes);
  }, true);

  // A soft keyboard sends text rather than keys. Where the browser lets the text be
  // cancelled it is taken here; otherwise (text composed by an input method, a browser that
  // sends no beforeinput) it lands in the sink and is taken from there on input.
  keySink.addEventListener('beforeinput', (event) => {
    if (!event.cancelable || event.isComposing) return;
    let codes = null;
    if (event.inputType === 'insertText' || event.inputType === 'insertReplacementText') {
      codes = event.data ? textCodes(event.data.replace(/\r?\n/g, '\r')) : null;
    } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      codes = [13];
    } else if (event.inputType === 'deleteContentBackward') {
      codes = [8];
    }
    if (!codes) return;
    event.preventDefault();
    pressKeys(codes);
  });
  function takeSinkText() {
    const text = keySink.value.replace(/\r?\n/g, '\r');
    keySink.value = '';
    if (text) pressKeys(textCodes(text));
  }
  keySink.addEventListener('input', (event) => {
    if (event.isComposing) return;
    if (event.inputType === 'deleteContentBackward' && !keySink.value) pressKeys([8]);
    else takeSinkText();
  });
  keySink.addEventListener('compositionend', takeSinkText);
  // The device's keyboard opens only on request; leaving the program closes it again.
  keySink.addEventListener('blur', () => { keySink.inputMode = 'none'; });

  // A click or tap on the panes gives the program the keyboard, without scrolling.
  for (const pane of [$('console-pane'), $('screen-pane')]) {
    pane.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      giveProgramKeyboard();
    });
  }

  // ---- on-screen keys ---------------------------------------------------------------------

  const KEYPAD_CODES = { Enter: [13], Backspace: [8], Escape: [27] };
  const keypad = $('keypad');
  for (const button of keypad.querySelectorAll('button')) {
    // The focus stays in the key sink, so a device keyboard that is open stays open.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
  }
  keypad.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    if (button.id === 'soft-keyboard') {
      keySink.inputMode = 'text';
      keySink.blur();
      keySink.focus({ preventScroll: true });
      return;
    }
    const key = button.dataset.key;
    pressKeys(KEYPAD_CODES[key] || textCodes(key));
    giveProgramKeyboard();
  });

  function showKeypad(shown) {
    keypad.hidden = !shown;
    $('show-keypad').setAttribute('aria-pressed', String(shown));
    fitScreen();
  }
  $('show-keypad').addEventListener('click', () => showKeypad(keypad.hidden));

  // The toolbar's buttons give the keyboard back to the program at once.
  for (const button of document.querySelectorAll('#toolbar button')) {
    button.addEventListener('click', giveProgramKeyboard);
  }

  // ---- the terminal pane ----------------------------------------------------------------

  // The PC text palette in the order of the ANSI colour numbers.
  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,
    disableStdin: true,
    cursorBlink: false,
    fontFamily: 'DejaVu Sans Mono, Consolas, Menlo, monospace',
    fontSize: 14,
    theme: {
      background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa',
      black: '#000000', red: '#aa0000', green: '#00aa00', yellow: '#aa5500',
      blue: '#0000aa', magenta: '#aa00aa', cyan: '#00aaaa', white: '#aaaaaa',
      brightBlack: '#555555', brightRed: '#ff5555', brightGreen: '#55ff55',
      brightYellow: '#ffff55', brightBlue: '#5555ff', brightMagenta: '#ff55ff',
      brightCyan: '#55ffff', brightWhite: '#ffffff',
    },
  });
  terminal.open($('terminal'));
  // The terminal's own text field would take the focus on a click: the key sink takes it.
  if (terminal.textarea) terminal.textarea.addEventListener('focus', giveProgramKeyboard);

  // Console bytes are gathered and handed to the terminal once the program gives the
  // browser its thread back.
  let consoleBytes = [];
  let consoleFlushQueued = false;
  let transcript = '';
  const decoder = new TextDecoder();

  function flushConsole() {
    consoleFlushQueued = false;
    const bytes = new Uint8Array(consoleBytes);
    consoleBytes = [];
    terminal.write(bytes);
    transcript += decoder.decode(bytes, { stream: true });
  }

  function writeConsoleByte(byte) {
    if (byte === null || byte === undefined) return;
    consoleBytes.push(byte & 255);
    if (!consoleFlushQueued) {
      consoleFlushQueued = true;
      queueMicrotask(flushConsole);
    }
  }

  // ---- the graphics screen --------------------------------------------------------------

  const canvas = $('screen');
  const context = canvas.getContext('2d');
  const image = context.createImageData(WIDTH, HEIGHT);
  let framesShown = 0;

  function clearScreen() {
    context.fillStyle = '#000';
    context.fillRect(0, 0, WIDTH, HEIGHT);
  }

  // In a wide window the console and the screen stand side by side, the screen given the
  // room for its best scale and the console what is left (at least this share of its own
  // size); in a narrow one they stand one above the other, each as wide as the page.
  const WIDE_FROM = 900;
  const CONSOLE_LEAST = 0.8;
  const CONSOLE_MOST = 1.5;
  const terminalElement = $('terminal');

  // The whole scale that fits, unless it would leave most of the room empty (under a half of
  // the area the screen could have): then the fraction that fills it.
  function screenScale(fit) {
    const whole = Math.floor(fit);
    return whole >= 1 && (whole / fit) ** 2 >= 0.5 ? whole : fit;
  }

  // The terminal's size at its own font size, measured once: its 80 × 25 cells are fitted
  // to the room there is by a whole font size (no transform, so its text stays sharp).
  const TERMINAL_FONT = 14;
  let terminalAtOwnSize = null;

  function fitScreen() {
    if (!terminalAtOwnSize) {
      const cells = terminalElement.querySelector('.xterm-screen');
      if (!cells || !cells.offsetWidth) return;
      terminalAtOwnSize = { width: cells.offsetWidth, height: cells.offsetHeight };
    }
    const termWidth = terminalAtOwnSize.width;
    const termHeight = terminalAtOwnSize.height;
    if (!program.clientWidth) return;
    const pane = $('screen-pane');
    const chrome = pane.offsetWidth - $('screen-box').clientWidth;
    const gap = parseFloat(getComputedStyle(program).columnGap) || 0;
    const room = program.clientWidth;
    const wide = room >= WIDE_FROM;
    // The height from the top of the panes' contents to the bottom of the window.
    const top = $('screen-box').getBoundingClientRect().top - pane.getBoundingClientRect().top +
                program.getBoundingClientRect().top + window.scrollY;
    const below = pane.offsetHeight - pane.clientHeight + 8;
    const height = Math.max(HEIGHT / 2, window.innerHeight - top - below);
    let screenRoom;
    let fit;
    if (wide) {
      screenRoom = room - 2 * chrome - gap - termWidth * CONSOLE_LEAST;
      fit = Math.min(screenRoom / WIDTH, height / HEIGHT);
    } else {
      screenRoom = room - chrome;
      fit = Math.min(screenRoom / WIDTH, (window.innerHeight * 0.9) / HEIGHT);
    }
    const scale = screenScale(Math.max(fit, 0.1));
    canvas.style.width = `${WIDTH * scale}px`;
    canvas.style.height = `${HEIGHT * scale}px`;
    canvas.classList.toggle('fractional', scale !== Math.floor(scale));
    canvas.dataset.scale = String(scale);

    const consoleRoom = wide ? room - 2 * chrome - gap - WIDTH * scale : room - chrome;
    const termScale = Math.min(CONSOLE_MOST, consoleRoom / termWidth, wide ? height / termHeight : Infinity);
    const font = Math.max(5, Math.floor(TERMINAL_FONT * termScale));
    if (terminal.options.fontSize !== font) terminal.options.fontSize = font;
    program.classList.toggle('wide', wide);
    program.style.gridTemplateColumns = wide
      ? `${Math.floor(consoleRoom + chrome)}px ${Math.ceil(WIDTH * scale + chrome)}px` : '';
  }
  // The program shown (its view opened) has the keyboard, unless the visitor is typing
  // somewhere else.
  let programShown = false;
  new ResizeObserver(() => {
    const shown = program.clientWidth > 0;
    if (shown && !programShown && (!document.activeElement || document.activeElement === document.body ||
                                   document.activeElement.closest('#views'))) {
      giveProgramKeyboard();
    }
    programShown = shown;
    fitScreen();
  }).observe(program);
  // What stands above the panes (the header, another view) moves them down or up.
  new ResizeObserver(fitScreen).observe(document.body);
  window.addEventListener('resize', fitScreen);

  // Which pane the program reads its keys from: 'console', 'screen', or null once it ended.
  function showReading(pane) {
    $('console-pane').classList.toggle('reading', pane === 'console');
    $('screen-pane').classList.toggle('reading', pane === 'screen');
  }

  // ---- stored files -----------------------------------------------------------------------

  function syncStore(fs, populate) {
    return new Promise((resolve, reject) => {
      fs.syncfs(populate, (error) => (error ? reject(error) : resolve()));
    });
  }

  let syncChain = Promise.resolve();
  let syncQueued = false;

  // After every write, rename or removal in the folder the files are written to IndexedDB,
  // once the program lets the browser run.
  function queueSync(fs) {
    if (syncQueued) return;
    syncQueued = true;
    syncChain = syncChain
      .then(() => new Promise((resolve) => setTimeout(resolve, 0)))
      .then(() => { syncQueued = false; return syncStore(fs, false); })
      .catch((error) => showStatus(`The files could not be stored in the browser: ${error}`));
  }

  function watchWrites(fs) {
    const inFolder = (path) => typeof path === 'string' && path.startsWith(`${FOLDER}/`);
    const close = fs.close;
    fs.close = function closeAndSync(stream) {
      const written = (stream.flags & 3) !== 0;  // opened for writing
      const result = close.apply(this, arguments);
      if (written && inFolder(stream.path)) queueSync(fs);
      return result;
    };
    // Paths of these may be relative to the folder; the program writes nowhere else.
    for (const name of ['rename', 'unlink']) {
      const original = fs[name];
      fs[name] = function changeAndSync() {
        const result = original.apply(this, arguments);
        queueSync(fs);
        return result;
      };
    }
  }

  // The program takes its data file's name in any case.
  function storedName(fs, wanted) {
    try {
      return fs.readdir(FOLDER).find((name) => name.toLowerCase() === wanted) || null;
    } catch (error) {
      return null;
    }
  }

  function readStored(wanted) {
    const fs = current && current.module && current.module.FS;
    if (!fs) return null;
    const name = storedName(fs, wanted);
    return name ? { name, bytes: fs.readFile(`${FOLDER}/${name}`) } : null;
  }

  function download(name, blob) {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 30000);
  }

  // ---- one run of the program: a fresh instance of its module ----------------------------

  class ProgramReplaced extends Error {}
  window.addEventListener('error', (event) => {
    if (event.error instanceof ProgramReplaced) event.preventDefault();
  });

  let current = null;
  let generation = 0;

  async function startProgram() {
    const run = { generation: ++generation, module: null, ended: false, status: null,
                  firstKeyWait: null };
    current = run;
    const alive = () => current === run;
    keys.length = 0;
    keyWaiter = null;
    terminal.reset();
    clearScreen();
    showReading('console');
    // A fresh program has the keyboard, unless the visitor is typing somewhere else.
    if (!document.activeElement || document.activeElement === document.body) giveProgramKeyboard();
    showStatus('Loading the program…');
    const started = performance.now();

    // The calls the program makes into the page. A replaced run is stopped at its next call.
    const page = {
      showScreen(rgba) {
        if (!alive()) throw new ProgramReplaced('program replaced');
        image.data.set(rgba);
        context.putImageData(image, 0, 0);
        framesShown += 1;
      },
      graphicsMode(on) { if (alive()) showReading(on ? 'screen' : 'console'); },
      keyWaiting() {
        if (!alive()) throw new ProgramReplaced('program replaced');
        return keys.length > 0;
      },
      nextKey() {
        if (!alive()) return new Promise(() => {});
        if (run.firstKeyWait === null) run.firstKeyWait = performance.now() - started;
        if (keys.length) return Promise.resolve(keys.shift());
        return new Promise((resolve) => { keyWaiter = resolve; });
      },
      programEnded(status) {
        if (!alive()) return;
        run.ended = true;
        run.status = status;
        showReading(null);
        showStatus(`The program has ended${status ? ` (status ${status})` : ''}. ` +
                   'Start again to run it once more.');
      },
    };

    try {
      const module = await wasmLoader.start(createWalschaerts, compiledProgram, {
        noInitialRun: true,
        page,
        print: (line) => console.log(line),
        printErr: (line) => console.warn(line),
        preRun: [(instance) => {
          instance.FS.init(() => null, writeConsoleByte, writeConsoleByte);
          instance.FS.mkdir(FOLDER);
          instance.FS.mount(instance.FS.filesystems.IDBFS, {}, FOLDER);
          instance.FS.chdir(FOLDER);
        }],
      });
      if (!alive()) return;
      run.module = module;
      let stored = true;
      try {
        await syncStore(module.FS, true);
      } catch (error) {
        stored = false;  // a browser that keeps nothing for the page (private windows)
      }
      if (!alive()) return;
      watchWrites(module.FS);
      showStatus(stored ? '' : 'This browser keeps no files for the page: ' +
                               'download the data file before you close it.');
      module.callMain([]);
      // callMain returns at the program's first wait.
      (window.requestIdleCallback || setTimeout)(startReportWorker);
    } catch (error) {
      if (alive()) showStatus(`The program could not be started: ${error}`);
    }
  }

  $('restart').addEventListener('click', () => startProgram());

  $('open-data').addEventListener('click', () => $('data-file-input').click());
  // `bytes` become the data file, whatever case the stored one had, and the program starts
  // afresh on it.
  async function replaceDataFile(bytes) {
    if (!current || !current.module) throw new Error('the program has not started yet');
    const fs = current.module.FS;
    for (let name = storedName(fs, DATA_FILE); name; name = storedName(fs, DATA_FILE)) {
      fs.unlink(`${FOLDER}/${name}`);
    }
    fs.writeFile(`${FOLDER}/${DATA_FILE}`, bytes);
    await syncChain;
    await syncStore(fs, false);
    await startProgram();
  }

  $('data-file-input').addEventListener('change', async (event) => {
    const input = event.target;
    const file = input.files && input.files[0];
    input.value = '';
    if (!file || !current || !current.module) return;
    try {
      await replaceDataFile(new Uint8Array(await file.arrayBuffer()));
      showStatus(`${file.name} is the data file now.`);
    } catch (error) {
      showStatus(`${file.name} could not be opened: ${error}`);
    }
  });

  $('download-data').addEventListener('click', () => {
    const stored = readStored(DATA_FILE);
    if (!stored) { showStatus('There is no data file yet: save a set or open a data file.'); return; }
    download(stored.name, new Blob([stored.bytes], { type: 'application/octet-stream' }));
  });

  $('download-results').addEventListener('click', () => {
    const stored = readStored(RESULTS_FILE);
    if (!stored) { showStatus('There is no results file yet: it is written when the program ends.'); return; }
    download(stored.name, new Blob([stored.bytes], { type: 'application/octet-stream' }));
  });

  $('save-png').addEventListener('click', () => {
    canvas.toBlob((blob) => {
      if (blob) download('walschaerts-screen.png', blob);
      else showStatus('The screen could not be saved.');
    }, 'image/png');
  });

  // ---- the report panel: the study engine in a worker of its own -----------------------

  const reportForm = $('report-form');
  const reportStatus = $('report-status');
  let reportWorker = null;
  let reportRequest = 0;
  let lastReport = null;
  let chartUrl = null;

  // The study the form asks for, as the engine reads it; the texts of the fields are read
  // by the engine as the command line reads its options.
  function studyRequest() {
    const form = new FormData(reportForm);
    const field = (name) => String(form.get(name) || '').trim();
    const request = { render: ['text', 'csv', 'json', 'svg'] };
    if (field('set')) request.set = field('set');
    if (form.get('range') === 'sweep') request.sweep = field('sweep');
    else request.angles = field('angles');
    if (field('ro')) request.ro_criterion = field('ro');
    if (field('exhaust')) request.exhaust_lap = field('exhaust');
    return request;
  }

  function showReport(result) {
    const failed = result.status !== 0;
    reportStatus.classList.toggle('error', failed);
    const source = result.dataFile ? 'From the data file.' : 'The built-in set.';
    const chartNote = result.svg_refused ? ` No chart: ${result.svg_refused}.` : '';
    reportStatus.textContent = failed ? result.error || `The report failed (status ${result.status}).`
                                      : source + chartNote;
    $('report-table').textContent = failed ? '' : result.text;
    if (chartUrl) URL.revokeObjectURL(chartUrl);
    chartUrl = null;
    $('report-chart').textContent = '';
    if (!failed && result.svg) {
      // As an image, so nothing in the chart can run in the page.
      chartUrl = URL.createObjectURL(new Blob([result.svg], { type: 'image/svg+xml' }));
      const chart = document.createElement('img');
      chart.src = chartUrl;
      chart.alt = 'Oval diagrams of the angles';
      $('report-chart').appendChild(chart);
    }
    lastReport = failed ? null : result;
    $('download-csv').disabled = !lastReport;
    $('download-json').disabled = !lastReport;
  }

  // The worker, started once the program waits at its opening screen (or by the first
  // request), so that its engine is ready by the time a report is asked for.
  function startReportWorker() {
    if (reportWorker) return;
    reportWorker = new Worker('report-worker.js');
    reportWorker.addEventListener('message', ({ data }) => {
      if (data.id !== reportRequest) return;
      if (fileRequests.has(data.id)) saveMotionFile(fileRequests.get(data.id), data);
      else showReport(data);
      fileRequests.delete(data.id);
    });
    reportWorker.addEventListener('error', (error) => {
      reportStatus.classList.add('error');
      reportStatus.textContent = `The report could not run: ${error.message}`;
    });
  }

  reportForm.addEventListener('submit', (event) => {
    event.preventDefault();
    startReportWorker();
    const stored = readStored(DATA_FILE);
    reportRequest += 1;
    reportStatus.classList.remove('error');
    reportStatus.textContent = 'Running the report…';
    reportWorker.postMessage({ id: reportRequest, request: studyRequest(),
                               dataFile: stored ? stored.bytes : null });
  });

  $('download-csv').addEventListener('click', () => {
    if (lastReport) download('report.csv', new Blob([lastReport.csv], { type: 'text/csv' }));
  });
  $('download-json').addEventListener('click', () => {
    if (lastReport) download('report.json', new Blob([lastReport.json], { type: 'application/json' }));
  });

  // The motion files of the current set and angles, made by the engine as the report's
  // --poses, --dxf, --gltf and --svg-motion make them: one request a button.
  const motionFiles = window.walschaertsMotionFiles;
  const fileRequests = new Map();  // request id: the file it asks for

  function motionRequest(file) {
    const form = new FormData(reportForm);
    const field = (name) => String(form.get(name) || '').trim();
    const request = { ...studyRequest(), render: [] };
    if (field('unit')) request.unit = field('unit');
    request.files = { [file]: true };
    if (file === 'dxf') {
      if (field('crank')) request.files.crank = field('crank');
      request.files.envelope = form.get('envelope') === 'on';
    }
    return request;
  }

  function saveMotionFile(file, result) {
    const failed = result.status !== 0 || !result.files;
    reportStatus.classList.toggle('error', failed);
    if (failed) {
      reportStatus.textContent = result.error || `The file could not be made (status ${result.status}).`;
      return;
    }
    const [name, type] = motionFiles[file];
    reportStatus.textContent = `Made ${name}.`;
    download(name, new Blob([result.files[name]], { type }));
  }

  for (const button of document.querySelectorAll('#motion-files button[data-file]')) {
    button.addEventListener('click', () => {
      startReportWorker();
      const stored = readStored(DATA_FILE);
      reportRequest += 1;
      fileRequests.set(reportRequest, button.dataset.file);
      reportStatus.classList.remove('error');
      reportStatus.textContent = 'Making the file…';
      reportWorker.postMessage({ id: reportRequest, request: motionRequest(button.dataset.file),
                                 dataFile: stored ? stored.bytes : null });
    });
  }

  // ---- what tests and the benchmark read ------------------------------------------------

  window.walschaerts = {
    get framesShown() { return framesShown; },
    get ended() { return Boolean(current && current.ended); },
    get exitStatus() { return current ? current.status : null; },
    get generation() { return generation; },
    get firstKeyWait() { return current ? current.firstKeyWait : null; },
    get waitingForKey() { return keyWaiter !== null; },
    get readingFrom() {
      if ($('screen-pane').classList.contains('reading')) return 'screen';
      return $('console-pane').classList.contains('reading') ? 'console' : null;
    },
    get lastReport() { return lastReport; },
    transcript: () => transcript,
    synced: () => syncChain,
    // The data file's bytes (null when there is none yet), and a new content for it written
    // where the program keeps it (the tuner's "save as a new set" appends through these).
    dataFile: () => { const stored = readStored(DATA_FILE); return stored ? stored.bytes : null; },
    storeDataFile: (bytes) => {
      const fs = current && current.module && current.module.FS;
      if (!fs) return false;
      fs.writeFile(`${FOLDER}/${storedName(fs, DATA_FILE) || DATA_FILE}`, bytes);
      queueSync(fs);
      return true;
    },
    // A new data file for the program: stored, then the program started afresh on it (the
    // workbench's open, save and delete go through this).
    replaceDataFile,
  };

  if (window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0) showKeypad(true);
  fitScreen();
  startProgram();
})();
