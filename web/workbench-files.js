// The workbench's files: the data file it shares with the classic program (open, list, load,
// save as a new set, delete, download), and the results and the gear's motion as the report
// writes them, made by the engine when a button asks for them.
import { Engine, request } from './workbench-engine.js';
import { showFault } from './workbench-form.js';
import { LENGTHS, copy, state } from './workbench-state.js';

const $ = (id) => document.getElementById(id);
const classic = () => window.walschaerts;

export function download(name, text, type) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([text], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// ---- the results and the motion files, of the design shown ---------------------------------

// The motion files as the report's --poses, --dxf, --gltf and --svg-motion write them
// (web/motion-files.js).
const MOTION_FILES = window.walschaertsMotionFiles;

function downloaded(answer, { format, file }) {
  if (answer.status !== 0 || (file && !answer.files)) {
    $('wb-status').textContent = answer.error || `The file could not be made (status ${answer.status}).`;
    return;
  }
  if (file) {
    const [name, type] = MOTION_FILES[file];
    $('wb-status').textContent = '';
    download(name, answer.files[name], type);
    return;
  }
  download(`${state.answerDesign.title}.${format}`, answer[format], format === 'csv' ? 'text/csv' : 'application/json');
}

function wireDownloads() {
  let downloads = null;
  const ask = (asked, context) => {
    downloads = downloads || new Engine(downloaded);
    downloads.ask(asked, context);
  };
  for (const button of document.querySelectorAll('#wb-motion-files button[data-file]')) {
    button.addEventListener('click', () => {
      if (!state.answerDesign) return;
      const asked = request({ angles: state.notches.split(',')[0], render: [] }, state.answerDesign);
      asked.files = { [button.dataset.file]: true };
      // The drawing: four poses a quarter turn apart and the motion's envelope.
      if (button.dataset.file === 'dxf') Object.assign(asked.files, { crank: '0:270:90', envelope: true });
      ask(asked, { file: button.dataset.file });
    });
  }
  for (const format of ['csv', 'json']) {
    $(`wb-${format}`).addEventListener('click', () => {
      if (!state.answerDesign) return;
      ask(request({ angles: state.notches, render: [format] }, state.answerDesign), { format });
    });
  }
}

// ---- the data file, shared with the classic program ----------------------------------------

const fileStatus = (text, warning) => {
  $('wb-file-status').textContent = text;
  $('wb-file-status').classList.toggle('warning', Boolean(warning));
};

let fileEngine = null;

function fileAction(asked, words, opened = false) {
  const bytes = classic() && classic().dataFile();
  fileEngine.ask(asked, { kind: 'datafile', dataFile: bytes, action: asked.action, words, opened });
}

function showSets(answer) {
  const select = $('wb-sets');
  select.textContent = '';
  if (!answer.sets.length) {
    const none = document.createElement('option');
    none.value = '';
    none.textContent = 'no sets yet';
    select.append(none);
  }
  answer.sets.forEach((set, index) => {
    const option = document.createElement('option');
    option.value = String(index);
    option.textContent = `${index + 1}. ${set.title}${index >= answer.offered ? ' (not offered by the classic program)' : ''}`;
    select.append(option);
  });
  showSetButtons();
}

// Load and Delete only while a set is chosen.
function showSetButtons() {
  const chosen = $('wb-sets').value !== '' && Boolean(state.sets[Number($('wb-sets').value)]);
  $('wb-load').disabled = !chosen;
  $('wb-delete').disabled = !chosen;
}

async function fileAnswered(answer, context) {
  if (answer.status !== 0) {
    fileStatus(`${context.words ? `${context.words} refused: ` : ''}${answer.error}`, true);
    if (answer.field) showFault(answer.field, answer.error);
    return;
  }
  if (context.action !== 'list') {
    try { await classic().replaceDataFile(answer.dataFile); } catch (error) { fileStatus(`The data file could not be stored: ${error}`, true); return; }
  }
  state.sets = answer.sets;
  showSets(answer);
  if (context.action === 'append') {
    $('wb-sets').value = String(answer.sets.length - 1);
    const place = answer.sets.length;
    fileStatus(place > answer.offered
      ? `Saved as set ${place}. The classic program's chooser offers only the first ${answer.offered} sets.`
      : `Saved as set ${place}.`, place > answer.offered);
  } else if (context.opened && !answer.sets.length && context.dataFile && context.dataFile.length) {
    fileStatus(`${context.words} It holds no set that can be read: is it a data file of this program?`, true);
  } else if (context.words) {
    fileStatus(context.words);
  }
  document.body.dataset.sets = String(answer.sets.length);
}

// `loaded` is called with the set chosen from the file, once it is the design.
function wireDataFile(loaded) {
  $('wb-sets').addEventListener('focus', () => fileAction({ action: 'list' }));
  $('wb-sets').addEventListener('change', showSetButtons);
  // A set the tuner saved is listed at once.
  document.addEventListener('datafilechange', () => fileAction({ action: 'list' }));
  showSetButtons();
  $('wb-load').addEventListener('click', () => {
    const set = state.sets[Number($('wb-sets').value)];
    if (!set) return;
    const values = {};
    for (const name of LENGTHS) values[name] = String(set[name]);
    state.design = { title: set.title, piston: set.piston, values };
    state.loaded = copy(state.design);
    loaded();
    fileStatus(`Set ${Number($('wb-sets').value) + 1}, ${set.title}, loaded.`);
  });
  $('wb-save').addEventListener('click', () => {
    const design = { title: state.design.title, piston: state.design.piston, ...state.design.values };
    fileAction({ action: 'append', design }, 'Save');
  });
  $('wb-delete').addEventListener('click', () => {
    const index = Number($('wb-sets').value);
    const set = state.sets[index];
    if (!set) return;
    fileAction({ action: 'delete', index }, `Set ${index + 1}, ${set.title}, deleted.`);
  });
  $('wb-open').addEventListener('click', () => $('wb-file-input').click());
  $('wb-file-input').addEventListener('change', async (event) => {
    const file = event.target.files && event.target.files[0];
    event.target.value = '';
    if (!file) return;
    try {
      await classic().replaceDataFile(new Uint8Array(await file.arrayBuffer()));
      fileAction({ action: 'list' }, `${file.name} is the data file now.`, true);
    } catch (error) { fileStatus(`${file.name} could not be opened: ${error}`, true); }
  });
  $('wb-download-file').addEventListener('click', () => {
    const bytes = classic() && classic().dataFile();
    if (!bytes) { fileStatus('There is no data file yet: save a set or open a data file.', true); return; }
    download('waldata', bytes, 'application/octet-stream');
  });
}

// The buttons of the files, and the sets of the stored data file listed once the classic
// program has read its store.
export function setUpFiles({ loaded }) {
  fileEngine = new Engine(fileAnswered);
  wireDownloads();
  wireDataFile(loaded);
  const listWhenStored = setInterval(() => {
    if (!classic() || !classic().waitingForKey) return;
    clearInterval(listWhenStored);
    fileAction({ action: 'list' });
  }, 100);
}
