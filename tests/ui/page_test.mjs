// The settings page in Debian's Chromium, its webview object wired to the native bridge host
// (the portable bridge and economy): every page message goes to the host, every answer
// comes back as the state the window would post. Nothing is downloaded: the page is served
// from the ui folder under its private origin and every other request is refused.
//
//   node page_test.mjs            (BW_BRIDGE_HOST, BW_UI_SHOTS override the paths)
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const hostExe = process.env.BW_BRIDGE_HOST || path.join(root, 'build/native/tests/bridge_host');
const uiDir = path.join(root, 'ui');
const shotDir = process.env.BW_UI_SHOTS || path.join(root, 'build/native/ui-shots');
// The achievement pictures the build draws; the program ships them as ui/achievements.
const achDir = process.env.BW_UI_ACHIEVEMENTS || path.join(root, 'build/native/ui-achievements');
const origin = 'https://settings.brinewick.invalid/';
const texts = loadTexts();

function loadTexts() {
  const window = {};
  new Function('window', fs.readFileSync(path.join(uiDir, 'texts.js'), 'utf8'))(window);
  return window.BW_TEXTS;
}

// One bridge host process; answers come back one line per request, in order.
class Bridge {
  constructor(args, dump) {
    this.proc = spawn(hostExe, [...args, '--dump', dump], { stdio: ['pipe', 'pipe', 'inherit'] });
    this.dump = dump;
    this.buf = '';
    this.waiting = [];
    this.proc.stdout.setEncoding('utf8');
    this.proc.stdout.on('data', d => {
      this.buf += d;
      let i;
      while ((i = this.buf.indexOf('\n')) >= 0) {
        const line = this.buf.slice(0, i);
        this.buf = this.buf.slice(i + 1);
        this.waiting.shift()(line);
      }
    });
  }
  request(json) {
    return new Promise(resolve => {
      this.waiting.push(resolve);
      this.proc.stdin.write(json.replace(/\n/g, ' ') + '\n');
    });
  }
  saved() {
    const out = {};
    for (const line of fs.readFileSync(this.dump, 'utf8').split('\n')) {
      const i = line.indexOf('=');
      if (i > 0) out[line.slice(0, i)] = line.slice(i + 1);
    }
    return out;
  }
  close() {
    this.proc.stdin.end();
  }
}

const shim = () => {
  const listeners = [];
  window.__bwSent = 0;
  window.chrome = window.chrome || {};
  window.chrome.webview = {
    postMessage(message) {
      window.__bwSent++;
      window.__bwPost(JSON.stringify(message));
    },
    addEventListener(type, f) {
      if (type === 'message') listeners.push(f);
    },
    removeEventListener() {},
  };
  window.__bwDeliver = json => {
    const data = JSON.parse(json);
    for (const f of listeners) f({ data, source: window.chrome.webview });
  };
};

let browser;
let tmp;
let n = 0;

async function open({ args = [], scheme = 'light', width = 560, height = 760, scale = 1, holdFirst = false } = {}) {
  const bridge = new Bridge(args, path.join(tmp, `dump${++n}.txt`));
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, colorScheme: scheme, locale: 'en-US' });
  const t = { bridge, context, handled: 0, pending: 0, states: [], posted: [], problems: [], served: [], held: [], hold: holdFirst };
  await context.route('**/*', route => route.abort());
  await context.route(origin + '**', route => {
    const rel = decodeURIComponent(new URL(route.request().url()).pathname).replace(/^\/+/, '');
    const base = rel.startsWith('achievements/') ? achDir : uiDir;
    const file = path.join(base, rel.startsWith('achievements/') ? rel.slice('achievements/'.length) : rel);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file)) return route.fulfill({ status: 404, body: '' });
    t.served.push(rel);
    const type = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.png': 'image/png' }[path.extname(file)] || 'application/octet-stream';
    return route.fulfill({ status: 200, contentType: type + '; charset=utf-8', body: fs.readFileSync(file) });
  });
  const page = await context.newPage();
  t.page = page;
  page.on('console', m => { if (m.type() === 'error') t.problems.push(m.text()); });
  page.on('pageerror', e => t.problems.push(String(e)));
  page.on('requestfailed', r => t.problems.push('request failed: ' + r.url()));
  await page.exposeFunction('__bwPost', async json => {
    t.pending++;
    t.posted.push(JSON.parse(json));
    const answer = await bridge.request(json);
    if (answer && t.hold) {
      // Held back, as a busy program would: delivered by release().
      t.held.push(answer);
    } else if (answer && !t.dropAnswers) {
      t.states.push(JSON.parse(answer));
      await page.evaluate(a => window.__bwDeliver(a), answer);
    }
    t.handled++;
    t.pending--;
  });
  await page.addInitScript(shim);
  await page.goto(origin + 'settings.html');
  await settle(t);
  return t;
}

// Waits until every message the page sent has been answered and delivered.
async function settle(t) {
  for (let i = 0; i < 500; i++) {
    const sent = await t.page.evaluate(() => window.__bwSent);
    if (sent === t.handled && t.pending === 0) return;
    await new Promise(r => setTimeout(r, 10));
  }
  throw new Error('the page and the host did not settle');
}
const last = t => t.states[t.states.length - 1];

// Delivers the answers held back, in order.
async function release(t) {
  t.hold = false;
  while (t.held.length) {
    const a = t.held.shift();
    t.states.push(JSON.parse(a));
    await t.page.evaluate(x => window.__bwDeliver(x), a);
  }
  await settle(t);
}

async function close(t) {
  assert.deepEqual(t.problems, [], 'no console errors, script errors or refused requests');
  await t.context.close();
  t.bridge.close();
}

async function tab(t, name) {
  await t.page.click(`#tab-${name}`);
}

const tests = [];
const test = (name, f) => tests.push({ name, f });

test('a new user is welcomed, and the welcome goes once dismissed', async () => {
  const t = await open({ args: ['--fish', 'tangerine'] });
  assert.equal(t.posted[0].type, 'ready');
  assert.equal(t.states.length, 1);
  assert.equal(await t.page.isVisible('#welcome'), true);
  assert.equal(await t.page.textContent('#welcome-title'), texts.en.welcomeTitle);
  await t.page.click('#welcome-done');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'set', key: 'welcome', value: 'false' });
  assert.equal(last(t).welcome, false);
  assert.equal(await t.page.isVisible('#welcome'), false);
  assert.equal(t.bridge.saved().welcomeDone, '1');
  await close(t);
});

test('buying a fish lowers the coins by its price and adds it to my fish', async () => {
  const t = await open({ args: ['--coins', '500', '--fish', 'tangerine', '--welcome-done'] });
  assert.equal(await t.page.textContent('#coins'), '500');
  const sky = last(t).species.find(s => s.id === 'sky');
  assert.equal(sky.price, 60);
  // Reached by keyboard: focus the buy button and press Enter.
  await t.page.focus('[data-focus="buy-sky"]');
  await t.page.keyboard.press('Enter');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'action', name: 'buy', id: 'sky' });
  assert.equal(await t.page.textContent('#coins'), '440');
  assert.equal(last(t).fishTotal, 2);
  assert.equal(await t.page.evaluate(() => document.activeElement.dataset.focus), 'buy-sky');
  const saved = t.bridge.saved();
  assert.equal(saved.coins, '440.00');
  assert.match(saved['fish.1'], /^sky,0,0,[01],$/);
  await tab(t, 'fish');
  assert.equal(await t.page.locator('[data-group="sky"] .fish-row').count(), 1);
  // The castle costs more than is left: its button is disabled and clicking does nothing.
  await tab(t, 'shop');
  assert.equal(await t.page.isDisabled('[data-focus="buy-castle"]'), true);
  assert.equal(await t.page.isDisabled('[data-focus="buy-tangerine"]').catch(() => 'none'), 'none');
  await close(t);
});

test('renaming takes Japanese text and cuts 40 characters to 12', async () => {
  const t = await open({ args: ['--fish', 'sky,lemon', '--welcome-done'] });
  await tab(t, 'fish');
  await t.page.click('[data-focus="rename-0"]');
  assert.equal(await t.page.isVisible('#rename-dialog'), true);
  await t.page.fill('#rename-input', '金魚のニモちゃん');
  await t.page.keyboard.press('Enter');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'action', name: 'rename', id: '0', value: '金魚のニモちゃん' });
  assert.equal(last(t).myFish[0].name, '金魚のニモちゃん');
  assert.equal(await t.page.textContent('[data-index="0"] .fish-name'), '金魚のニモちゃん');
  assert.equal(t.bridge.saved()['fish.0'], 'sky,0,0,0,金魚のニモちゃん');
  // 40 characters: the dialog says the name is too long and saves nothing...
  const forty = 'abcdefghij'.repeat(4);
  await t.page.click('[data-focus="rename-1"]');
  const sentBefore = t.posted.length;
  await t.page.fill('#rename-input', forty);
  assert.equal(await t.page.textContent('#rename-count'), texts.en.renameTooLong.replace('{n}', '40'));
  assert.equal(await t.page.getAttribute('#rename-input', 'aria-invalid'), 'true');
  await t.page.click('#rename-ok', { force: true });
  await t.page.press('#rename-input', 'Enter');
  await settle(t);
  assert.equal(t.posted.length, sentBefore);
  assert.equal(await t.page.isVisible('#rename-dialog'), true);
  // ...12 letters and an emoji counted as one character are taken.
  await t.page.fill('#rename-input', ' abcdefghijk🐟 ');
  assert.equal(await t.page.textContent('#rename-count'), texts.en.renameCount.replace('{n}', '12'));
  await t.page.click('#rename-ok');
  await settle(t);
  assert.equal(last(t).myFish[1].name, 'abcdefghijk🐟');
  await t.page.click('[data-focus="rename-1"]');
  await t.page.keyboard.press('Escape');
  // The program still cuts a longer name sent to it to 12.
  await t.page.evaluate(v => window.chrome.webview.postMessage({ type: 'action', name: 'rename', id: '1', value: v }), forty);
  await settle(t);
  assert.equal(last(t).myFish[1].name, 'abcdefghijab');
  assert.equal(t.bridge.saved()['fish.1'], 'lemon,0,0,0,abcdefghijab');
  // Only control characters: the name is removed, nothing else changes.
  await t.page.click('[data-focus="rename-1"]');
  await t.page.fill('#rename-input', '');
  await t.page.evaluate(() => { document.getElementById('rename-input').value = '\u0001\u0002\u200b'; });
  await t.page.click('#rename-ok');
  await settle(t);
  assert.equal(last(t).myFish[1].name, '');
  assert.equal(last(t).myFish[0].name, '金魚のニモちゃん');
  // Cancel sends nothing.
  const before = t.posted.length;
  await t.page.click('[data-focus="rename-0"]');
  await t.page.keyboard.press('Escape');
  await settle(t);
  assert.equal(t.posted.length, before);
  await close(t);
});

test('releasing asks first, and takes the fish the user is least attached to', async () => {
  const t = await open({ args: ['--fish', 'sky:0:9:Bob,sky:0:0,lemon', '--welcome-done'] });
  await tab(t, 'fish');
  await t.page.click('[data-focus="release-sky"]');
  assert.equal(await t.page.isVisible('#release-dialog'), true);
  assert.equal(t.posted.some(m => m.name === 'release'), false);
  await t.page.click('#release-cancel');
  await settle(t);
  assert.equal(last(t).myFish.length, 3);
  await t.page.click('[data-focus="release-sky"]');
  await t.page.click('#release-ok');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'action', name: 'release', id: 'sky' });
  assert.deepEqual(last(t).myFish.map(f => f.name), ['Bob', '']);
  assert.equal(await t.page.locator('.fish-row').count(), 2);
  // Down to the last fish: release is disabled.
  await t.page.click('[data-focus="release-sky"]');
  await t.page.click('#release-ok');
  await settle(t);
  assert.equal(last(t).myFish.length, 1);
  assert.equal(await t.page.isDisabled('[data-focus="release-lemon"]'), true);
  await close(t);
});

test('a decoration is bought, hidden and shown again', async () => {
  const t = await open({ args: ['--coins', '200', '--fish', 'tangerine', '--welcome-done'] });
  await t.page.click('[data-focus="buy-rock"]');
  await settle(t);
  assert.equal(last(t).decor.find(d => d.id === 'rock').state, 1);
  assert.equal(await t.page.textContent('#coins'), '50');
  assert.equal(await t.page.textContent('[data-decor="rock"] .pill'), texts.en.decorShown);
  await t.page.click('[data-focus="toggle-rock"]');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'action', name: 'toggleDecor', id: 'rock' });
  assert.equal(last(t).decor.find(d => d.id === 'rock').state, 2);
  assert.equal(await t.page.textContent('[data-decor="rock"] .pill'), texts.en.decorHidden);
  assert.equal(t.bridge.saved()['decor.rock'], '2');
  await t.page.click('[data-focus="toggle-rock"]');
  await settle(t);
  assert.equal(t.bridge.saved()['decor.rock'], '1');
  assert.equal(await t.page.textContent('#coins'), '50');
  await close(t);
});

// Every data-t text is the table's text of the language; none is left in the other one.
async function checkAllTexts(t, lang) {
  const other = lang === 'ja' ? 'en' : 'ja';
  const shown = await t.page.$$eval('[data-t]', els => els.map(e => [e.dataset.t, e.textContent]));
  assert.ok(shown.length > 50, `only ${shown.length} texts`);
  for (const [key, text] of shown) {
    assert.equal(text, texts[lang][key], `${key} in ${lang}`);
    if (texts[other][key] !== texts[lang][key]) assert.notEqual(text, texts[other][key]);
  }
  const names = await t.page.$$eval('#species .name', els => els.map(e => e.textContent));
  assert.deepEqual(names, last(t).species.map(s => s[lang]));
  const ach = await t.page.$$eval('#achievements .name', els => els.map(e => e.textContent));
  assert.deepEqual(ach, last(t).achievements.map(a => a[lang]));
  assert.equal(await t.page.evaluate(() => document.documentElement.lang), lang);
}

test('switching the language re-renders every text at once', async () => {
  const t = await open({ args: ['--fish', 'sky:5:7:Bob', '--coins', '90'] });
  await checkAllTexts(t, 'en');
  await t.page.click('[data-lang="1"]');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'set', key: 'language', value: '1' });
  assert.equal(last(t).lang, 'ja');
  await checkAllTexts(t, 'ja');
  assert.equal(await t.page.textContent('[data-index="0"] .grow'), 'おとなまであと 15 回のえさ'.replace('おとな', '大人'));
  assert.equal(await t.page.getAttribute('[data-lang="1"]', 'aria-pressed'), 'true');
  await t.page.click('[data-lang="2"]');
  await settle(t);
  await checkAllTexts(t, 'en');
  assert.equal(t.bridge.saved().language, '2');
  await close(t);
});

test('every setting round-trips through the program', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done', '--monitors', '2', '--no-progress'] });
  await tab(t, 'settings');
  const s0 = last(t);
  const checks = ['strip', 'feedHotkey', 'typingReact', 'sound', 'telemetry', 'autostart'];
  const savedKey = { autostart: null };
  for (const key of checks) {
    const want = !last(t)[key];
    await t.page.click(`[data-key="${key}"]`);
    await settle(t);
    assert.deepEqual(t.posted.at(-1), { type: 'set', key, value: String(want) });
    assert.equal(last(t)[key], want, key);
    assert.equal(await t.page.isChecked(`[data-key="${key}"]`), want, key);
    if (savedKey[key] !== null) assert.equal(t.bridge.saved()[key], want ? '1' : '0', key);
  }
  const fields = [
    ['fishCount', '12', 12], ['fishCount', '99', 30], ['crabCount', '0', 0], ['crabCount', '10', 10],
  ];
  for (const [key, text, want] of fields) {
    await t.page.fill(`[data-key="${key}"]`, text);
    await t.page.press(`[data-key="${key}"]`, 'Tab');
    await settle(t);
    assert.equal(last(t)[key], want, key);
    assert.equal(await t.page.inputValue(`[data-key="${key}"]`), String(want), key);
    assert.equal(t.bridge.saved()[key], String(want));
  }
  for (const [key, value, want] of [['dayNight', '2', 2], ['dayNight', '1', 1], ['language', '0', 0], ['language', '2', 2]]) {
    await t.page.selectOption(`[data-key="${key}"]`, value);
    await settle(t);
    assert.equal(last(t)[key], want);
    assert.equal(await t.page.inputValue(`[data-key="${key}"]`), String(want));
    assert.equal(t.bridge.saved()[key], String(want));
  }
  await t.page.selectOption('[data-key="monitor"]', '\\\\.\\DISPLAY2');
  await settle(t);
  assert.equal(last(t).monitor, '\\\\.\\DISPLAY2');
  assert.equal(t.bridge.saved().monitor, '\\\\.\\DISPLAY2');
  for (const [key, value, want] of [['stripHeight', '200', 200], ['soundVolume', '35', 35]]) {
    await t.page.$eval(`[data-key="${key}"]`, (e, v) => { e.value = v; e.dispatchEvent(new Event('input')); e.dispatchEvent(new Event('change')); }, value);
    await settle(t);
    assert.equal(last(t)[key], want);
    assert.equal(t.bridge.saved()[key], String(want));
  }
  assert.equal(await t.page.textContent('#strip-out'), texts.en.px.replace('{n}', '200'));
  // Keyboard on a range: one step right.
  await t.page.focus('[data-key="soundVolume"]');
  await t.page.keyboard.press('ArrowRight');
  await settle(t);
  assert.equal(last(t).soundVolume, 40);
  await t.page.click('#pause-btn');
  await settle(t);
  assert.equal(last(t).paused, true);
  assert.equal(await t.page.textContent('#pause-btn'), texts.en.resume);
  await t.page.click('#whale-btn');
  await settle(t);
  assert.equal(last(t).whaleActive, true);
  assert.equal(await t.page.isDisabled('#whale-btn'), true);
  await t.page.click('#welcome-again');
  await settle(t);
  assert.equal(last(t).welcome, true);
  assert.equal(await t.page.isVisible('#welcome'), true);
  assert.notEqual(s0.strip, last(t).strip);
  await close(t);
});

test('a message of the wrong shape changes nothing', async () => {
  const t = await open({ args: ['--coins', '500', '--fish', 'tangerine,sky', '--welcome-done'] });
  const saves = t.bridge.saved().saves;
  const before = JSON.stringify(last(t));
  const states = t.states.length;
  await t.page.evaluate(() => {
    const w = window.chrome.webview;
    w.postMessage([{ type: 'set', key: 'strip', value: 'false' }]);
    w.postMessage('{"type":"set","key":"strip","value":"false"}');
    w.postMessage({ type: 'set', key: 'strip', value: { v: 'false' } });
    w.postMessage({ type: 'set', key: 'stripHeight', value: ['90'] });
    w.postMessage(12);
    w.postMessage(null);
  });
  await settle(t);
  assert.equal(t.states.length, states, 'no answer to a message that is not a flat object');
  await t.page.evaluate(() => {
    const w = window.chrome.webview;
    w.postMessage({ type: 'launch', key: 'strip', value: 'false' });
    w.postMessage({ type: 'set', key: 'coins', value: '99999' });
    w.postMessage({ type: 'action', name: 'buy', id: 'unicorn' });
    w.postMessage({ type: 'action', name: 'buy', id: 'castle' });
    w.postMessage({ type: 'action', name: 'rename', id: '7', value: 'Ghost' });
    w.postMessage({ type: 'action', name: 'callFish', id: '-3' });
    w.postMessage({ type: 'action', name: 'selfDestruct' });
    w.postMessage({ type: 'set', key: 'strip', value: 'x'.repeat(1 << 20) + '"' });
  });
  await settle(t);
  assert.equal(t.states.length, states + 8, 'well-formed messages are answered');
  const after = t.states.at(-2);
  assert.equal(JSON.stringify(after), before);
  // The 1 MB value reads as false: strip turned off, the only change, and it was saved once.
  assert.equal(last(t).strip, false);
  assert.equal(Number(t.bridge.saved().saves), Number(saves) + 1);
  assert.equal(await t.page.textContent('#coins'), '500');
  await close(t);
});

test('news, update and event banners in both languages; dismiss and update go to the program', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done', '--update-available', '--event', 'snow',
    '--manifest', '0.4.0:n7:新しい魚がやってきます:New fish are on their way:2'] });
  const banners = () => t.page.$$eval('#banners .banner-text', els => els.map(e => e.textContent));
  assert.deepEqual(await banners(), ['New fish are on their way', texts.en.updateDownloading.replace('{v}', '0.4.0'), 'Event on now: Snow season', 'Coin bonus ×2 running']);
  await t.page.click('[data-lang="1"]');
  await settle(t);
  assert.deepEqual(await banners(), ['新しい魚がやってきます', texts.ja.updateDownloading.replace('{v}', '0.4.0'), 'イベント開催中：雪の季節', 'コイン 2 倍キャンペーン中']);
  await t.page.click('[data-focus="dismiss"]');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'action', name: 'dismissNotice' });
  assert.equal(last(t).notice, '');
  assert.equal(t.bridge.saved().dismissedNotice, 'n7');
  assert.equal((await banners()).length, 3);
  // Still downloading: updating now would only restart the old version, so it is not offered.
  assert.equal((await banners())[0], texts.ja.updateDownloading.replace('{v}', '0.4.0'));
  assert.equal(await t.page.locator('[data-focus="updnow"]').count(), 0);
  await t.page.screenshot({ path: path.join(shotDir, 'ja-light-banners.png') });
  // The event and the coin bonus can be put away.
  await t.page.click('[data-focus="hide-event"]');
  await t.page.click('[data-focus="hide-boost"]');
  assert.deepEqual(await banners(), [texts.ja.updateDownloading.replace('{v}', '0.4.0')]);
  assert.equal(t.posted.at(-1).name, 'dismissNotice', 'putting a banner away sends nothing');
  await close(t);
});

test('without the program\'s answer a control keeps showing the program\'s value', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done'] });
  await tab(t, 'settings');
  t.dropAnswers = true;
  await t.page.click('[data-key="sound"]');
  await t.page.selectOption('[data-key="dayNight"]', '2');
  await t.page.fill('[data-key="crabCount"]', '9');
  await t.page.press('[data-key="crabCount"]', 'Tab');
  await settle(t);
  assert.equal(await t.page.isChecked('[data-key="sound"]'), true);
  assert.equal(await t.page.inputValue('[data-key="dayNight"]'), '0');
  assert.equal(await t.page.inputValue('[data-key="crabCount"]'), '3');
  // The program did take them; the next answer shows all three at once.
  t.dropAnswers = false;
  await t.page.evaluate(() => window.chrome.webview.postMessage({ type: 'ready' }));
  await settle(t);
  assert.equal(await t.page.isChecked('[data-key="sound"]'), false);
  assert.equal(await t.page.inputValue('[data-key="dayNight"]'), '2');
  assert.equal(await t.page.inputValue('[data-key="crabCount"]'), '9');
  await close(t);
});

test('tabs and dialogs work from the keyboard', async () => {
  const t = await open({ args: ['--fish', 'sky,lemon', '--welcome-done'] });
  await t.page.focus('#tab-shop');
  await t.page.keyboard.press('ArrowRight');
  assert.equal(await t.page.getAttribute('#tab-fish', 'aria-selected'), 'true');
  assert.equal(await t.page.evaluate(() => document.activeElement.id), 'tab-fish');
  assert.equal(await t.page.isVisible('#panel-fish'), true);
  await t.page.keyboard.press('End');
  assert.equal(await t.page.isVisible('#panel-settings'), true);
  await t.page.keyboard.press('Home');
  assert.equal(await t.page.isVisible('#panel-shop'), true);
  await close(t);
});

test('the page reads at 200 % zoom without sideways scrolling', async () => {
  for (const [width, height, scale] of [[560, 760, 1], [280, 380, 2]]) {
    const t = await open({ args: ['--fish', 'sky:3:12:ニモ,lemon', '--coins', '1234'], width, height, scale });
    for (const name of ['shop', 'fish', 'progress', 'settings']) {
      await tab(t, name);
      const over = await t.page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
      assert.ok(over <= 0, `${name} at ${width}px overflows by ${over}px`);
    }
    if (scale === 2) {
      await tab(t, 'settings');
      await t.page.screenshot({ path: path.join(shotDir, 'zoom200-settings.png') });
      await tab(t, 'shop');
      await t.page.screenshot({ path: path.join(shotDir, 'zoom200-shop.png') });
    }
    await close(t);
  }
});

test('a double click or a repeated Enter on Buy buys once; the next click after the answer buys again', async () => {
  const t = await open({ args: ['--coins', '500', '--fish', 'tangerine', '--welcome-done'] });
  t.hold = true;
  await t.page.dblclick('[data-focus="buy-sky"]');
  await t.page.keyboard.press('Enter');
  await t.page.keyboard.press('Enter');
  await t.page.click('[data-focus="buy-sky"]', { force: true });
  await settle(t);
  assert.equal(t.posted.filter(m => m.name === 'buy').length, 1, 'one purchase sent while waiting');
  assert.equal(await t.page.getAttribute('[data-focus="buy-sky"]', 'aria-disabled'), 'true');
  await release(t);
  assert.equal(last(t).coins, 440);
  assert.equal(last(t).species.find(s => s.id === 'sky').owned, 1);
  assert.equal(await t.page.isDisabled('[data-focus="buy-sky"]'), false);
  assert.equal(await t.page.evaluate(() => document.activeElement.dataset.focus), 'buy-sky');
  assert.match(await t.page.textContent('.toast'), /^(Sky has joined your tank!|A shiny Sky has arrived!)$/);
  await t.page.keyboard.press('Enter');
  await settle(t);
  assert.equal(t.posted.filter(m => m.name === 'buy').length, 2);
  assert.equal(last(t).coins, 380);
  assert.equal(t.bridge.saved().coins, '380.00');
  await close(t);
});

test('with 59.6 coins the wallet shows 59 and the 60-coin fish cannot be bought', async () => {
  const t = await open({ args: ['--coins', '59.6', '--fish', 'tangerine', '--welcome-done'] });
  assert.equal(await t.page.textContent('#coins'), '59');
  assert.equal(await t.page.getAttribute('[data-focus="buy-sky"]', 'aria-disabled'), 'true');
  assert.equal(await t.page.textContent('[data-species="sky"] .need'), texts.en.needCoins.replace('{n}', '1'));
  await t.page.click('[data-focus="buy-sky"]', { force: true });
  await settle(t);
  assert.equal(t.posted.filter(m => m.name === 'buy').length, 0);
  // A refusal the page could not foresee (the balance changed meanwhile) is said.
  await t.page.evaluate(() => {
    const b = document.querySelector('[data-focus="buy-rock"]');
    b.setAttribute('aria-disabled', 'false');
    b.click();
  });
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'action', name: 'buy', id: 'rock' });
  assert.equal(await t.page.textContent('.toast'), texts.en.buyFailedCoins.replace('{name}', 'Rock').replace('{n}', '91'));
  assert.equal(t.bridge.saved().coins, '59.60');
  await close(t);
});

test('the update banner offers what each state can do', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done', '--update-ready', '--manifest', '0.4.0::::1'] });
  const text = () => t.page.textContent('#banners .banner-text');
  assert.equal(await text(), texts.en.updateReadyV.replace('{v}', '0.4.0'));
  assert.equal(await t.page.textContent('[data-focus="updnow"]'), texts.en.updateRestart);
  await t.page.click('[data-focus="later"]');
  await settle(t);
  assert.deepEqual(t.posted.at(-1), { type: 'action', name: 'updateLater' });
  assert.equal(t.bridge.saved().updatesPostponed, '1');
  assert.equal(await t.page.textContent('.toast'), texts.en.updateLaterDone);
  assert.equal(await t.page.locator('#banners .banner').count(), 0, 'Later puts the banner away');
  assert.equal(last(t).updateReady, true, 'the update stays ready');
  await close(t);
  const u = await open({ args: ['--fish', 'tangerine', '--welcome-done', '--update-ready', '--manifest', '0.4.0::::1'] });
  await u.page.click('[data-focus="updnow"]');
  await settle(u);
  assert.deepEqual(u.posted.at(-1), { type: 'action', name: 'updateNow' });
  assert.equal(u.bridge.saved().updatesStarted, '1');
  await close(u);
});

test('an empty or broken number changes nothing and says so', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done'] });
  await tab(t, 'settings');
  const sent = () => t.posted.filter(m => m.type === 'set').length;
  for (const text of ['', '2.7', '-1', '1e1']) {
    const before = sent();
    await t.page.fill('[data-key="crabCount"]', text);
    await t.page.press('[data-key="crabCount"]', 'Tab');
    await settle(t);
    assert.equal(sent(), before, `"${text}" is not sent`);
    assert.equal(await t.page.inputValue('[data-key="crabCount"]'), '3', `"${text}"`);
    assert.equal(await t.page.textContent('#crab-count-note'), texts.en.invalidInt.replace('{min}', '0').replace('{max}', '10'));
    assert.equal(await t.page.isVisible('#crab-count-note'), true);
    assert.equal(await t.page.getAttribute('[data-key="crabCount"]', 'aria-invalid'), 'true');
  }
  assert.equal(t.bridge.saved().crabCount, '3');
  await t.page.fill('[data-key="crabCount"]', '5');
  await t.page.press('[data-key="crabCount"]', 'Tab');
  await settle(t);
  assert.equal(last(t).crabCount, 5);
  assert.equal(await t.page.isVisible('#crab-count-note'), false);
  await close(t);
});

test('every achievement shows its own picture, grey until unlocked', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done'] });
  await tab(t, 'progress');
  const imgs = await t.page.$$eval('#achievements .medal-img', els => els.map(e => ({ src: e.getAttribute('src'), w: e.naturalWidth, ok: e.complete })));
  const want = last(t).achievements.map(a => 'achievements/' + a.icon + '.png');
  assert.equal(imgs.length, 15);
  assert.deepEqual(imgs.map(i => i.src), want);
  await t.page.waitForFunction(() => Array.from(document.querySelectorAll('#achievements .medal-img')).every(i => i.complete && i.naturalWidth > 0));
  const widths = await t.page.$$eval('#achievements .medal-img', els => els.map(e => e.naturalWidth));
  assert.deepEqual(widths, Array(15).fill(128));
  const bytes = new Set(want.map(w => fs.readFileSync(path.join(achDir, path.basename(w))).toString('base64')));
  assert.equal(bytes.size, 15, 'fifteen different pictures');
  assert.equal(await t.page.$eval('#achievements .medal-img', e => getComputedStyle(e).filter), 'grayscale(1)');
  await close(t);
});

test('FAQ and Web site are offered only when the build names a site', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done'] });
  await tab(t, 'settings');
  assert.equal(await t.page.isVisible('[data-action="openSupport"]'), false);
  assert.equal(await t.page.isVisible('[data-action="openStore"]'), false);
  assert.equal(await t.page.textContent('#help-text'), texts.en.helpTextNoSite);
  await close(t);
  const u = await open({ args: ['--fish', 'tangerine', '--welcome-done', '--site', 'https://example.invalid/'] });
  await tab(u, 'settings');
  await u.page.click('[data-action="openSupport"]');
  await settle(u);
  await u.page.click('[data-action="openStore"]');
  await settle(u);
  assert.equal(u.bridge.saved()['opened.0'], 'https://example.invalid/#faq');
  assert.equal(u.bridge.saved()['opened.1'], 'https://example.invalid/');
  await close(u);
});

test('a long notice without spaces stays inside the page with its Dismiss in view', async () => {
  for (const [width, height, scale] of [[420, 480, 1], [210, 240, 2]]) {
    const long = 'example.invalid/' + 'averyveryverylongpathwithoutanyspaces'.repeat(6);
    const t = await open({ args: ['--fish', 'tangerine', '--welcome-done', '--update-available', '--event', 'sakura',
      '--manifest', `0.4.0:n1:${long}:${long}:1.5`], width, height, scale });
    const over = await t.page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    assert.ok(over <= 0, `overflows by ${over}px`);
    const box = await t.page.locator('[data-focus="dismiss"]').boundingBox();
    assert.ok(box && box.x >= 0 && box.x + box.width <= width, 'Dismiss in view');
    const tabs = await t.page.locator('.tabs').boundingBox();
    assert.ok(tabs.y + tabs.height <= height * (scale === 1 ? 0.8 : 1), `tabs end at ${tabs.y + tabs.height}`);
    await t.page.screenshot({ path: path.join(shotDir, `long-notice-${width}.png`) });
    await close(t);
  }
});

test('the page says it is loading until the first state arrives', async () => {
  const t = await open({ args: ['--coins', '77', '--fish', 'tangerine', '--welcome-done'], holdFirst: true });
  assert.equal(await t.page.isVisible('#loading'), true);
  assert.equal(await t.page.textContent('#loading'), texts.en.loading);
  assert.equal(await t.page.isVisible('#panel-shop'), false);
  assert.equal(await t.page.textContent('#coins'), '…');
  await release(t);
  assert.equal(await t.page.isVisible('#loading'), false);
  assert.equal(await t.page.textContent('#coins'), '77');
  assert.equal(await t.page.isVisible('#panel-shop'), true);
  await close(t);
});

test('the focus stays put after the last affordable buy and moves to the list after the last fish of a kind', async () => {
  const t = await open({ args: ['--coins', '70', '--fish', 'tangerine,sky', '--welcome-done'] });
  await t.page.focus('[data-focus="buy-lemon"]');
  await t.page.keyboard.press('Enter');
  await settle(t);
  assert.equal(last(t).coins, 10);
  assert.equal(await t.page.evaluate(() => document.activeElement.dataset.focus), 'buy-lemon');
  assert.equal(await t.page.getAttribute('[data-focus="buy-lemon"]', 'aria-disabled'), 'true');
  await tab(t, 'fish');
  await t.page.click('[data-focus="release-sky"]');
  await t.page.click('#release-ok');
  await settle(t);
  assert.equal(await t.page.locator('[data-group="sky"]').count(), 0);
  assert.equal(await t.page.evaluate(() => document.activeElement.id), 'fish-heading');
  await close(t);
});

test('hearts, sliders, the daily bonus and the fish count say what the program holds', async () => {
  // 7 points: level 2, half way to 10; 2 points: level 1, a third of the way.
  const t = await open({ args: ['--fish', 'sky:0:7,lemon:0:2,clown', '--welcome-done'] });
  await tab(t, 'fish');
  const parts = await t.page.$$eval('.heart.part', els => els.map(e => e.style.getPropertyValue('--part')));
  assert.deepEqual(parts, ['50%', '33%']);
  // The clownfish's near-black tail and fins carry a light edge (dark water); the sky's do not.
  const edges = g => t.page.$$eval(`[data-group="${g}"] .fish-art polygon`, els => els.slice(0, 3).map(e => e.getAttribute('stroke')));
  assert.deepEqual(await edges('clown'), ['#E6EDF6', '#E6EDF6', '#E6EDF6']);
  assert.deepEqual(await edges('sky'), [null, null, null]);
  await tab(t, 'progress');
  assert.equal(last(t).dailyBonus, 0);
  const bonus = await t.page.$$eval('.stat', els => els.map(e => e.querySelector('.stat-value').textContent));
  assert.equal(bonus[1], texts.en.bonusDone);
  await tab(t, 'settings');
  assert.equal(await t.page.isVisible('#fish-count-row'), false, 'the bought fish are the tank');
  await t.page.evaluate(() => window.chrome.webview.postMessage({ type: 'set', key: 'stripHeight', value: '115' }));
  await settle(t);
  assert.equal(await t.page.inputValue('[data-key="stripHeight"]'), '115');
  assert.equal(await t.page.textContent('#strip-out'), '115 px');
  await close(t);
  const u = await open({ args: ['--fish', 'sky', '--welcome-done', '--no-progress'] });
  await tab(u, 'settings');
  assert.equal(await u.page.isVisible('#fish-count-row'), true);
  await close(u);
});

test('"Show again" brings the welcome into view', async () => {
  const t = await open({ args: ['--fish', 'tangerine', '--welcome-done'], height: 480, width: 420 });
  await tab(t, 'settings');
  await t.page.click('#welcome-again');
  await settle(t);
  assert.equal(await t.page.isVisible('#welcome'), true);
  assert.equal(await t.page.evaluate(() => document.activeElement.id), 'welcome-title');
  const box = await t.page.locator('#welcome-title').boundingBox();
  assert.ok(box.y >= 0 && box.y < 480, `welcome title at ${box.y}`);
  assert.equal(await t.page.textContent('.toast'), texts.en.welcomeAgain);
  await close(t);
});

test('the monitor list shows whole names, and Japanese figures do not break', async () => {
  for (const width of [420, 560, 1280]) {
    const t = await open({ args: ['--fish', 'tangerine', '--welcome-done', '--monitors', '2', '--lang', '1'], width });
    await tab(t, 'settings');
    const fits = await t.page.$eval('#monitor-select', sel => {
      const probe = document.createElement('span');
      probe.style.font = getComputedStyle(sel).font;
      probe.style.whiteSpace = 'pre';
      probe.style.position = 'absolute';
      document.body.appendChild(probe);
      let widest = 0;
      for (const o of sel.options) { probe.textContent = o.textContent; widest = Math.max(widest, probe.getBoundingClientRect().width); }
      probe.remove();
      return sel.clientWidth - widest;
    });
    // Room for the text, the padding and the arrow.
    assert.ok(fits >= 36, `monitor names cut at ${width}px (${fits})`);
    await tab(t, 'progress');
    const lines = await t.page.$$eval('.stat span', els => els.map(e => Math.round(e.getBoundingClientRect().height / parseFloat(getComputedStyle(e).lineHeight))));
    assert.deepEqual(lines, Array(lines.length).fill(1), `stats on one line each at ${width}px`);
    await close(t);
  }
});

async function axeCheck(t, where) {
  const source = fs.readFileSync(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');
  await t.page.evaluate(source);
  const result = await t.page.evaluate(() => window.axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
  const found = result.violations.map(v => `${where}: ${v.id} (${v.nodes.map(n => n.target.join(' ')).slice(0, 4).join(', ')})`);
  return found;
}

test('no WCAG 2.1 A or AA violations on any tab in either theme or language', async () => {
  const found = [];
  for (const lang of ['1', '2']) {
    for (const scheme of ['light', 'dark']) {
      const t = await open({ args: ['--coins', '820', '--fish', 'tangerine:20:40:ミカン,sky:12:7:Bubbles,clown:3:1,lemon', '--lang', lang,
        '--monitors', '2', '--update-available', '--event', 'snow', '--manifest', '0.4.0:n1:お知らせ:A notice:2'], scheme });
      found.push(...await axeCheck(t, `${lang}-${scheme}-welcome`));
      await t.page.click('#welcome-done');
      await settle(t);
      for (const name of ['shop', 'fish', 'progress', 'settings']) {
        await tab(t, name);
        found.push(...await axeCheck(t, `${lang}-${scheme}-${name}`));
      }
      await tab(t, 'fish');
      await t.page.click('[data-focus="release-sky"]');
      found.push(...await axeCheck(t, `${lang}-${scheme}-release`));
      await close(t);
    }
  }
  assert.deepEqual(found, []);
});

test('screenshots of every screen in both languages and themes', async () => {
  for (const lang of ['1', '2']) {
    for (const scheme of ['light', 'dark']) {
      const t = await open({
        args: ['--coins', '820', '--fish', 'tangerine:20:40:ミカン,sky:12:7:Bubbles,clown:3:1,lemon', '--lang', lang, '--monitors', '2'],
        scheme,
      });
      const tag = (lang === '1' ? 'ja' : 'en') + '-' + scheme;
      await t.page.screenshot({ path: path.join(shotDir, `${tag}-welcome.png`) });
      await t.page.click('#welcome-done');
      await settle(t);
      for (const name of ['shop', 'fish', 'progress', 'settings']) {
        await tab(t, name);
        await t.page.screenshot({ path: path.join(shotDir, `${tag}-${name}.png`), fullPage: name !== 'shop' });
      }
      await tab(t, 'fish');
      await t.page.click('[data-focus="release-sky"]');
      await t.page.screenshot({ path: path.join(shotDir, `${tag}-release.png`) });
      await close(t);
    }
  }
});

// Every tab at the window's sizes, in both languages and themes, at 100 % and 200 %, for
// looking at by hand: node page_test.mjs --matrix (into BW_UI_SHOTS/matrix).
async function matrix() {
  const out = path.join(shotDir, 'matrix');
  fs.mkdirSync(out, { recursive: true });
  for (const [w, h] of [[1280, 800], [800, 600], [560, 760], [420, 480]]) {
    for (const zoom of [1, 2]) {
      for (const lang of ['1', '2']) {
        for (const scheme of ['light', 'dark']) {
          const t = await open({
            args: ['--coins', '820', '--fish', 'tangerine:20:40:ミカン,sky:12:7:Bubbles,clown:3:1,lemon', '--lang', lang, '--monitors', '2',
              '--update-ready', '--event', 'snow', '--manifest', '0.4.0:n1:新しい魚がやってきます:New fish are on their way:2'],
            scheme, width: w / zoom, height: h / zoom, scale: zoom,
          });
          const tag = `${w}x${h}-${zoom * 100}-${lang === '1' ? 'ja' : 'en'}-${scheme}`;
          await t.page.screenshot({ path: path.join(out, `${tag}-welcome.png`) });
          await t.page.click('#welcome-done');
          await settle(t);
          for (const name of ['shop', 'fish', 'progress', 'settings']) {
            await tab(t, name);
            await t.page.screenshot({ path: path.join(out, `${tag}-${name}.png`), fullPage: true });
          }
          await close(t);
        }
      }
    }
  }
}

async function main() {
  assert.ok(fs.existsSync(hostExe), `build the native preset first: ${hostExe}`);
  fs.mkdirSync(shotDir, { recursive: true });
  tmp = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', 'bw-ui-'));
  browser = await chromium.launch({ executablePath: process.env.BW_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
  if (process.argv[2] === '--matrix') {
    await matrix();
    await browser.close();
    return;
  }
  const only = process.argv[2];
  let failed = 0;
  for (const { name, f } of tests) {
    if (only && !name.includes(only)) continue;
    try {
      await f();
      console.log('ok   ' + name);
    } catch (e) {
      failed++;
      console.log('FAIL ' + name + '\n' + (e && e.stack ? e.stack : e));
    }
  }
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
  console.log(failed ? `${failed} failed` : 'all passed');
  process.exit(failed ? 1 : 0);
}
main();
