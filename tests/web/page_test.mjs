// The game's page in headless Chromium, beside the sim: the same pictures, the page's sound and
// timers, the player's files kept in the browser, an error box in the page.
//   node page_test.mjs WEB_FOLDER SIM RUN_DIR WORK_DIR [CHROMIUM]
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { Browser, serve, sleep } from './browser.mjs';

const [web, sim, runDir, work, chromium = '/usr/bin/chromium'] = process.argv.slice(2);
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// A PNG as the game writes it: 8-bit RGBA, every row unfiltered or filtered.
function readPng(path) {
  const png = readFileSync(path);
  let at = 8, width = 0, height = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') { width = data.readUInt32BE(0); height = data.readUInt32BE(4); }
    if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat)), row = width * 4, out = Buffer.alloc(row * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (row + 1)];
    for (let x = 0; x < row; x++) {
      const v = raw[y * (row + 1) + 1 + x];
      const a = x >= 4 ? out[y * row + x - 4] : 0, b = y > 0 ? out[(y - 1) * row + x] : 0;
      const c = x >= 4 && y > 0 ? out[(y - 1) * row + x - 4] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * row + x] = (v + predicted) & 0xff;
    }
  }
  return { width, height, rgba: out };
}

// The pixels where two RGBA pictures differ (alpha aside).
function differing(a, b) {
  if (a.length !== b.length) return -1;
  let count = 0;
  for (let i = 0; i < a.length; i += 4)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) count++;
  return count;
}

// The sim's run of a script in a copy of the run directory: its shots and what it reported.
// `again` plays on in the directory a run before left.
function simRun(name, script, prepare = () => {}, again = false) {
  const dir = join(work, name);
  if (!again) {
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    for (const part of ['pics', 'sounds', 'tovek.cfg', 'scor']) cpSync(join(runDir, part), join(dir, part), { recursive: true });
  }
  prepare(dir);
  writeFileSync(join(dir, 'script.sim'), script);
  const run = spawnSync(sim, ['--trusted', '--seed', '1', '--workdir', dir, join(dir, 'script.sim')], { encoding: 'utf8' });
  return { dir, status: run.status, stderr: run.stderr };
}

async function started(browser, url, before = '') {
  const page = await browser.newPage();
  await page.goto(url);
  await page.until('irventaPage.loaded');
  if (before) await page.eval(before);
  await page.key('Enter');
  await page.until('irventaPage.frames > 0 || irventaPage.errors.length > 0');
  return page;
}

const ticks = (page, name) => page.eval(`Module.ccall('irventa_timer_ticks', 'number', ['string'], ['${name}'])`);

const server = await serve(web);
const browser = await Browser.start(chromium);
try {
  // The first start: the page asks for a key, and nothing of the game runs before it.
  {
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.until('irventaPage.loaded');
    await sleep(300);
    check(await page.eval(`document.getElementById('ask').textContent`) === 'Нажмите любую клавишу' &&
          await page.eval('irventaPage.frames') === 0, 'before the first key the page asks for one and draws nothing');
    // The sounds the page made from the scores are the desktop build's, byte for byte.
    await page.until('irventaPage.soundCount >= 0 && irventaPage.sounds >= irventaPage.soundCount', 30000);
    const hash = (bytes) => { let h = 0x811c9dc5; for (const b of bytes) h = Math.imul(h ^ b, 0x01000193) >>> 0; return h; };
    const made = await page.eval(`(() => { const out = {};
      for (const n of FS.readdir('/irventa/sounds')) if (n.endsWith('.wav')) {
        let h = 0x811c9dc5; for (const b of FS.readFile('/irventa/sounds/' + n)) h = Math.imul(h ^ b, 0x01000193) >>> 0;
        out[n] = h; }
      return out; })()`);
    const desktop = readdirSync(join(runDir, 'sounds')).filter((n) => n.endsWith('.wav'));
    const unequal = desktop.filter((n) => made[n] !== hash(readFileSync(join(runDir, 'sounds', n))));
    check(desktop.length === 28 && Object.keys(made).length === desktop.length && unequal.length === 0,
          `the page makes the desktop's ${desktop.length} sounds byte for byte${unequal.length ? ' (not: ' + unequal.join(' ') + ')' : ''}`);
    await page.key('Enter');
    await page.until('irventaPage.frames > 0');
    await sleep(500);
    // The menu, as the sim draws it (the key that started the page reached nothing).
    const menu = simRun('menu', 'wait 400\nshot menu.png\n');
    const shot = readPng(join(menu.dir, 'menu.png')).rgba;
    const diff = differing(await page.pixels(), shot);
    check(diff === 0, `the menu equals the sim's shot (${diff} pixels differ)`);
    check(await page.eval(`document.getElementById('start').hidden`), 'the title overlay is gone once the game runs');

    // The sound: Web Audio running, fed the title tune's samples.
    const audio = await page.eval(`new Promise((resolve) => {
      const sdl = Module.SDL2 || {}, context = sdl.audioContext, node = sdl.audio && sdl.audio.scriptProcessorNode;
      if (!context || !node) { resolve({ state: 'none', peak: 0 }); return; }
      let peak = 0;
      const listen = context.createScriptProcessor(4096, 1, 1);
      listen.onaudioprocess = (e) => { for (const v of e.inputBuffer.getChannelData(0)) peak = Math.max(peak, Math.abs(v)); };
      node.connect(listen); listen.connect(context.destination);
      setTimeout(() => resolve({ state: context.state, peak }), 1500);
    })`);
    check(audio.state === 'running', `the audio context runs (${audio.state})`);
    check(audio.peak > 0.01, `the device receives the tune's samples (peak ${audio.peak.toFixed(3)})`);

    // Enter starts a battle; the timers tick at the desktop's rates.
    await page.key('Enter');
    await page.until(`Module.ccall('irventa_timer_ticks', 'number', ['string'], ['Timer1']) > 0`);
    const t0 = [await ticks(page, 'Timer1'), await ticks(page, 'DXTimer1'), Date.now()];
    await sleep(3000);
    const t1 = [await ticks(page, 'Timer1'), await ticks(page, 'DXTimer1'), Date.now()];
    const seconds = (t1[2] - t0[2]) / 1000;
    const logic = (t1[0] - t0[0]) / seconds, frames = (t1[1] - t0[1]) / seconds;
    check(Math.abs(logic - 1000 / 15) < 2.5, `the logic timer ticks ${logic.toFixed(2)}/s (66.67)`);
    check(Math.abs(frames - 50) < 2.5, `the frame timer ticks ${frames.toFixed(2)}/s (50)`);

    // Right held for some logic ticks moves the ship where the sim puts it for as many (the
    // key reaches the game between two ticks, so one tick more or less).
    const shipX = () => page.eval(`Module.ccall('irventa_ship_x', 'number', [], [])`);
    const before = await ticks(page, 'Timer1');
    await page.key('ArrowRight', 'down');
    await sleep(600);
    await page.key('ArrowRight', 'up');
    const held = (await ticks(page, 'Timer1')) - before;
    await sleep(1500);
    const x = await shipX();
    const simX = [held - 1, held, held + 1].map((n) => {
      const run = simRun(`right-${n}`, `wait 400\ndown Enter\nchar Enter\nup Enter\nwait 3500\ndown Right\nwait ${n * 15}\nup Right\nwait 1500\ndump ship.json\n`);
      return JSON.parse(readFileSync(join(run.dir, 'ship.json'), 'utf8'))['Ship.X'];
    });
    check(simX.includes(x), `Right held ${held} ticks moves the ship to ${x}, where the sim puts it (${simX.join(', ')})`);
    check(page.errors.length === 0, `the console shows no error${page.errors.length ? ': ' + page.errors.join(' | ') : ''}`);
    await page.send('Page.close');
  }

  // A damaged image list: the page's box says what the game says, with an OK.
  {
    const damaged = simRun('damaged', 'wait 100\n', (dir) => writeFileSync(join(dir, 'pics', 'list1.dxg'), 'not an image list'));
    const said = damaged.stderr.trim().split('\n').filter((l) => l.length > 0);
    const page = await started(browser, server.url, `FS.writeFile('/irventa/pics/list1.dxg', 'not an image list')`);
    await page.until('irventaPage.errors.length > 0');
    const box = await page.eval(`({ shown: !document.getElementById('box').hidden,
      text: document.getElementById('box-text').textContent, ok: document.getElementById('box-ok').textContent })`);
    // The page keeps the pictures in /irventa/pics; the run directory in pics/.
    const expected = said.map((line) => line.replace(/^Ирвента: /, '').replaceAll('"pics/', '"/irventa/pics/'));
    check(box.shown && box.ok === 'OK' && expected.includes(box.text),
          `a damaged image list shows the game's own text in the page (${JSON.stringify(box.text)}, the sim: ${JSON.stringify(expected)})`);
    await page.send('Page.close');
  }

  // The hall of fame: a score stored in one page load is there after a reload, and two tabs
  // storing a score each keep both. Every score enters a table of -1s.
  {
    const low = 'a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n' + '-1\n'.repeat(10);
    const game = (name) => 'down Enter\nchar Enter\nup Enter\nwait 1000\ndown F2\nwait 3000\nup F2\nwait 3000\n' +
      `down Enter\nchar Enter\nup Enter\nwait 1000\ntype ${name}\ndown Enter\nchar Enter\nup Enter\nwait 1000\n`;
    const withLow = (dir) => writeFileSync(join(dir, 'scor'), low);
    const one = simRun('hall-one', 'wait 400\n' + game('abc'), withLow);
    const oneTable = readFileSync(join(one.dir, 'scor'));
    // Each tab is a game of its own, which asks for its player's name: three runs of the sim.
    const both = simRun('hall-both', 'wait 400\n' + game('abc'), withLow);
    for (const name of ['def', 'ghi']) simRun('hall-both', 'wait 400\n' + game(name), () => {}, true);
    const bothTable = readFileSync(join(both.dir, 'scor'));
    const stored = (page) => page.eval(`btoa(String.fromCharCode.apply(null, FS.readFile('/player/irventa/scor')))`)
      .then((b) => Buffer.from(b, 'base64'));
    // Plays a game to its end at once (F2 held) and types the name into the hall of fame.
    async function storeScore(page, name) {
      await page.key('Enter');
      await page.until(`Module.ccall('irventa_game_state', 'number', [], []) === 2`);
      await page.key('F2', 'down');
      await page.until(`Module.ccall('irventa_game_state', 'number', [], []) === 3`, 10000);
      await page.key('F2', 'up');
      await sleep(1000);
      await page.key('Enter');
      await page.until(`Module.ccall('irventa_game_state', 'number', [], []) === 104`);
      for (const ch of name) await page.key(ch);
      await page.key('Enter');
      await page.until(`Module.ccall('irventa_game_state', 'number', [], []) === 4`);
      await sleep(300);
    }
    const first = await started(browser, server.url, `FS.writeFile('/player/irventa/scor', ${JSON.stringify(low)})`);
    await storeScore(first, 'abc');
    await first.send('Page.close');
    const again = await browser.newPage();
    await again.goto(server.url);
    await again.until('irventaPage.loaded');
    const kept = await stored(again);
    check(kept.equals(oneTable), `a score stored is in the hall of fame after a reload, as the sim stores it`);
    await again.send('Page.close');

    // Two tabs open at once, each storing a score after the other had read the table.
    const tabA = await started(browser, server.url);
    const tabB = await started(browser, server.url);
    await storeScore(tabA, 'def');
    await storeScore(tabB, 'ghi');
    await sleep(500);
    await tabA.send('Page.close');
    await tabB.send('Page.close');
    const last = await browser.newPage();
    await last.goto(server.url);
    await last.until('irventaPage.loaded');
    const table = await stored(last);
    check(table.equals(bothTable), `two tabs storing a score each keep both (${JSON.stringify(table.toString('latin1').split('\n').slice(0, 4))})`);
    check([first, again, tabA, tabB, last].every((p) => p.errors.length === 0), 'the console shows no error in any tab');
    await last.send('Page.close');
  }
} finally {
  await browser.close();
  server.close();
}
console.log(failures === 0 ? 'all passed' : `${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
