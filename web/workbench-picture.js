// The moving picture of the design: the gear's poses of the first notch, played, paused or
// stepped, with the crank angle shown.
const $ = (id) => document.getElementById(id);

export const picture = (() => {
  let poses = null;
  let columns = null;
  let frame = 0;
  let timer = null;
  let ab = 1;
  const svg = () => $('wb-picture');
  function load(answer) {
    const notch = answer.notches[0];
    if (!notch || !notch.poses) return;
    poses = notch.poses;
    columns = answer.pose_columns;
    ab = answer.set.ab;
    draw();
  }
  function draw() {
    if (!poses) return;
    const row = poses[frame % poses.length];
    const at = (joint) => [row[columns.indexOf(`${joint}_x`)], row[columns.indexOf(`${joint}_y`)]];
    let minX = Infinity; let maxX = -Infinity; let minY = Infinity; let maxY = -Infinity;
    for (const r of [poses[0]]) for (let i = 2; i < columns.length; i += 1) {
      if (!/_x$/.test(columns[i]) || columns[i] === 'Z_x') continue;
      minX = Math.min(minX, r[i]); maxX = Math.max(maxX, r[i]); minY = Math.min(minY, r[i + 1]); maxY = Math.max(maxY, r[i + 1]);
    }
    minY -= ab * 1.3; maxY += ab * 0.4; minX -= ab * 0.5; maxX += ab * 0.5;
    const W = 420;
    const scale = W / (maxX - minX);
    const H = Math.ceil((maxY - minY) * scale);
    const p = (joint) => { const [x, y] = at(joint); return `${((x - minX) * scale).toFixed(1)},${((maxY - y) * scale).toFixed(1)}`; };
    const rods = [['A', 'B'], ['D', 'B'], ['A', 'O'], ['O', 'R'], ['R', 'P'], ['Q', 'T'], ['T', 'J'], ['E', 'J'], ['E', 'G'], ['E', 'S'], ['S', 'C'], ['D', 'D1'], ['D1', 'C']];
    svg().setAttribute('viewBox', `0 0 ${W} ${H}`);
    svg().innerHTML = rods.map(([a, b]) => `<polyline points="${p(a)} ${p(b)}" stroke="#333" stroke-width="2.5" stroke-linecap="round"/>`).join('')
      + ['A', 'B', 'D', 'O', 'R', 'P', 'H', 'Q', 'T', 'E', 'S', 'G', 'C'].map((j) => { const [cx, cy] = p(j).split(','); return `<circle cx="${cx}" cy="${cy}" r="2.5" fill="#fff" stroke="#333"/>`; }).join('');
    $('wb-crank').textContent = `${row[1]}° at lift-arm angle ${row[0].toFixed(3)}°`;
  }
  function step() { frame = (frame + 1) % poses.length; draw(); }
  function play() { if (!timer && poses) timer = setInterval(() => step(), 1000 / 45); $('wb-play').textContent = 'Pause'; }
  function pause() { clearInterval(timer); timer = null; $('wb-play').textContent = 'Play'; }
  return { load, step: () => { pause(); if (poses) step(); }, toggle: () => (timer ? pause() : play()) };
})();
