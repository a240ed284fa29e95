// The settings page: renders the state the program sends and turns every control into one
// message. It never changes what it shows on its own: a control's new value shows once the
// program answers with the next state.
'use strict';
(function () {
  const webview = window.chrome && window.chrome.webview;
  const TASKS = [
    { key: 'feeds', goal: 5, bit: 1, text: 'taskFeed' },
    { key: 'pokes', goal: 3, bit: 2, text: 'taskPoke' },
    { key: 'crabs', goal: 1, bit: 4, text: 'taskCrab' },
  ];
  let state = null;
  let activeTab = 'shop';
  let seenShinySeq = null;
  let releaseSpecies = '';
  let renameIndex = -1;

  const $ = id => document.getElementById(id);

  function post(msg) {
    if (webview) webview.postMessage(msg);
  }
  function setValue(key, value) {
    post({ type: 'set', key, value: String(value) });
  }
  function action(name, id, value) {
    const msg = { type: 'action', name };
    if (id !== undefined) msg.id = String(id);
    if (value !== undefined) msg.value = String(value);
    post(msg);
  }

  function langCode() {
    if (state) return state.lang === 'ja' ? 'ja' : 'en';
    return (navigator.language || '').toLowerCase().startsWith('ja') ? 'ja' : 'en';
  }
  function T(key, vars) {
    const table = window.BW_TEXTS[langCode()];
    let s = table[key] !== undefined ? table[key] : key;
    if (vars) s = s.replace(/\{(\w+)\}/g, (m, k) => (vars[k] !== undefined ? String(vars[k]) : m));
    return s;
  }
  function local(obj, base) {
    // Picks the ja/en (or descJa/descEn) text of a state row in the page's language.
    const ja = obj[base ? base + 'Ja' : 'ja'], en = obj[base ? base + 'En' : 'en'];
    return langCode() === 'ja' ? (ja || en || '') : (en || ja || '');
  }
  function make(tag, cls, text) {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function button(cls, text, onClick, focusKey) {
    const b = make('button', cls, text);
    b.type = 'button';
    if (onClick) b.addEventListener('click', onClick);
    if (focusKey) b.dataset.focus = focusKey;
    return b;
  }
  function num(n) {
    return Number(n || 0).toLocaleString(langCode() === 'ja' ? 'ja-JP' : 'en-US');
  }
  function speciesById(id) {
    return (state.species || []).find(s => s.id === id) || null;
  }

  // --- Static texts ----------------------------------------------------------------------

  function renderTexts() {
    document.documentElement.lang = langCode();
    document.title = T('appName');
    for (const e of document.querySelectorAll('[data-t]')) e.textContent = T(e.dataset.t);
    for (const e of document.querySelectorAll('[data-t-label]')) e.setAttribute('aria-label', T(e.dataset.tLabel));
  }

  // --- Tabs ------------------------------------------------------------------------------

  function showTab(name, focus) {
    activeTab = name;
    for (const tab of document.querySelectorAll('[role=tab]')) {
      const on = tab.dataset.tab === name;
      tab.setAttribute('aria-selected', on ? 'true' : 'false');
      tab.tabIndex = on ? 0 : -1;
      if (on && focus) tab.focus();
    }
    for (const p of document.querySelectorAll('[role=tabpanel]')) p.hidden = p.id !== 'panel-' + name;
  }
  function wireTabs() {
    const tabs = Array.from(document.querySelectorAll('[role=tab]'));
    tabs.forEach((tab, i) => {
      tab.addEventListener('click', () => showTab(tab.dataset.tab, false));
      tab.addEventListener('keydown', e => {
        let j = -1;
        if (e.key === 'ArrowRight') j = (i + 1) % tabs.length;
        else if (e.key === 'ArrowLeft') j = (i + tabs.length - 1) % tabs.length;
        else if (e.key === 'Home') j = 0;
        else if (e.key === 'End') j = tabs.length - 1;
        if (j >= 0) {
          e.preventDefault();
          showTab(tabs[j].dataset.tab, true);
        }
      });
    });
    showTab(activeTab, false);
  }

  // --- Header and banners ----------------------------------------------------------------

  function renderHeader() {
    $('coins').textContent = num(state.coins);
    for (const b of document.querySelectorAll('[data-lang]')) {
      const on = (b.dataset.lang === '1' && state.lang === 'ja') || (b.dataset.lang === '2' && state.lang === 'en');
      b.setAttribute('aria-pressed', on ? 'true' : 'false');
    }
    $('version').textContent = T('version', { v: state.version || '' });
  }

  function banner(kind, text, buttons) {
    const b = make('div', 'banner ' + kind);
    b.setAttribute('role', kind === 'news' ? 'note' : 'status');
    b.appendChild(make('span', 'banner-icon'));
    b.appendChild(make('p', 'banner-text', text));
    for (const btn of buttons || []) b.appendChild(btn);
    return b;
  }
  function renderBanners() {
    const box = $('banners');
    box.replaceChildren();
    if (state.notice) {
      box.appendChild(banner('news', state.notice, [button('ghost', T('dismiss'), () => action('dismissNotice'), 'dismiss')]));
    }
    if (state.updateReady) {
      box.appendChild(banner('update', T('updateReady'), [button('ghost', T('updateLater'), () => action('updateLater'), 'later')]));
    } else if (state.updateAvailable) {
      box.appendChild(banner('update', T('updateAvailable', { v: state.latestVersion }), [button('primary small', T('updateNow'), () => action('updateNow'), 'updnow')]));
    }
    if (state.event === 'snow' || state.event === 'sakura') {
      box.appendChild(banner('event ' + state.event, T('eventOn', { e: T('ev_' + state.event) })));
    }
    const mul = Number(state.liveCoinBonusMul);
    if (mul > 1) box.appendChild(banner('boost', T('boost', { x: mul.toFixed(mul % 1 ? 1 : 0) })));
  }

  function renderWelcome() {
    const w = $('welcome');
    w.hidden = !state.welcome;
    const art = $('welcome-art');
    if (!art.firstChild && state.species && state.species.length) {
      art.appendChild(window.BW_FISH.draw(state.species[0]));
      art.appendChild(window.BW_FISH.draw(state.species[1] || state.species[0]));
    }
  }

  // --- Shop ------------------------------------------------------------------------------

  function renderShop() {
    const coins = Number(state.coins) || 0;
    const full = state.fishTotal >= state.fishMax;
    const rate = Math.min(Math.max(Number(state.liveShinyRatePct) || 5, 1), 50);
    $('shop-sub').textContent = full ? T('shopFull', { max: state.fishMax }) : T('shopSub', { n: state.fishTotal, max: state.fishMax, p: rate });
    const list = $('species');
    list.replaceChildren();
    for (const sp of state.species || []) {
      const li = make('li', 'card species-card');
      li.dataset.species = sp.id;
      const art = make('div', 'art');
      art.appendChild(window.BW_FISH.draw(sp, { shiny: false }));
      li.appendChild(art);
      const name = make('h4', 'name', local(sp));
      li.appendChild(name);
      li.appendChild(make('p', 'desc', local(sp, 'desc')));
      const meta = make('p', 'meta');
      if (sp.owned > 0) meta.appendChild(make('span', 'pill', T('owned', { n: sp.owned }) + (sp.adults > 0 ? ' · ' + T('adults', { n: sp.adults }) : '')));
      if (sp.shinyFound) meta.appendChild(make('span', 'pill shiny', '✦ ' + T('shinyFound')));
      li.appendChild(meta);
      const foot = make('div', 'buy');
      if (sp.price < 1) {
        foot.appendChild(make('span', 'price muted', T('notForSale')));
      } else {
        foot.appendChild(make('span', 'price', T('price', { n: num(sp.price) })));
        const b = button('primary small', T('buy'), () => action('buy', sp.id), 'buy-' + sp.id);
        b.setAttribute('aria-label', T('buyFor', { name: local(sp), n: num(sp.price) }));
        b.disabled = full || coins < sp.price;
        if (!full && coins < sp.price) b.title = T('needCoins', { n: num(sp.price - Math.floor(coins)) });
        foot.appendChild(b);
      }
      li.appendChild(foot);
      list.appendChild(li);
    }
    const decor = $('decor');
    decor.replaceChildren();
    for (const d of state.decor || []) {
      const li = make('li', 'card decor-card state-' + d.state);
      li.dataset.decor = d.id;
      li.appendChild(make('div', 'decor-art decor-' + d.id));
      li.appendChild(make('h4', 'name', local(d)));
      const foot = make('div', 'buy');
      if (d.state === 0) {
        foot.appendChild(make('span', 'price', T('price', { n: num(d.price) })));
        const b = button('primary small', T('buy'), () => action('buy', d.id), 'buy-' + d.id);
        b.setAttribute('aria-label', T('buyFor', { name: local(d), n: num(d.price) }));
        b.disabled = coins < d.price;
        foot.appendChild(b);
      } else {
        foot.appendChild(make('span', 'pill ' + (d.state === 1 ? 'on' : 'off'), T(d.state === 1 ? 'decorShown' : 'decorHidden')));
        const b = button('secondary small', T(d.state === 1 ? 'hide' : 'show'), () => action('toggleDecor', d.id), 'toggle-' + d.id);
        b.setAttribute('aria-label', T(d.state === 1 ? 'hide' : 'show') + ': ' + local(d));
        foot.appendChild(b);
      }
      li.appendChild(foot);
      decor.appendChild(li);
    }
  }

  // --- My fish ---------------------------------------------------------------------------

  function hearts(level, max, next) {
    const box = make('span', 'hearts');
    box.setAttribute('role', 'img');
    box.setAttribute('aria-label', T('friendship', { n: level, max }));
    for (let i = 0; i < max; i++) {
      const h = make('span', 'heart' + (i < level ? ' full' : ''));
      if (i === level && next > 0) h.classList.add('part');
      box.appendChild(h);
    }
    return box;
  }

  function renderFish() {
    const list = $('myfish');
    list.replaceChildren();
    const fish = state.myFish || [];
    $('fish-sub').textContent = fish.length ? T('fishSub', { n: fish.length }) : T('fishEmpty');
    const canRelease = fish.length >= 2;
    // Grouped by species: a release takes one fish of a species, the program chooses which.
    const order = [];
    fish.forEach((f, i) => {
      let g = order.find(o => o.id === f.species);
      if (!g) order.push((g = { id: f.species, items: [] }));
      g.items.push({ f, i });
    });
    for (const g of order) {
      const sp = speciesById(g.id) || { id: g.id, ja: g.id, en: g.id, body: '#888888', fin: '#666666', accent: '#FFFFFF', aspect: 0.56, pattern: 0, tail: 0, finScale: 1 };
      const group = make('li', 'group');
      group.dataset.group = g.id;
      const head = make('div', 'group-head');
      head.appendChild(make('h3', '', local(sp) + ' × ' + g.items.length));
      const rel = button('danger-ghost small', T('release'), () => openRelease(sp), 'release-' + g.id);
      rel.setAttribute('aria-label', T('release') + ': ' + local(sp));
      rel.disabled = !canRelease;
      if (!canRelease) rel.title = T('lastFish');
      head.appendChild(rel);
      group.appendChild(head);
      const ul = make('ul', 'fish-rows');
      for (const { f, i } of g.items) {
        const row = make('li', 'fish-row card');
        row.dataset.index = String(i);
        const art = make('div', 'art small');
        art.appendChild(window.BW_FISH.draw(sp, { shiny: f.shiny }));
        row.appendChild(art);
        const info = make('div', 'info');
        const title = make('p', 'fish-name');
        title.appendChild(make('span', f.name ? '' : 'muted', f.name || local(sp)));
        if (f.shiny) title.appendChild(make('span', 'pill shiny', '✦ ' + T('shiny')));
        info.appendChild(title);
        const grow = make('p', 'grow');
        const left = (state.mealsToGrow || 20) - f.meals;
        grow.textContent = left <= 0 ? T('adult') : T('mealsLeft', { n: left });
        info.appendChild(grow);
        const bar = make('div', 'meter');
        bar.setAttribute('role', 'progressbar');
        bar.setAttribute('aria-valuemin', '0');
        bar.setAttribute('aria-valuemax', String(state.mealsToGrow || 20));
        bar.setAttribute('aria-valuenow', String(Math.min(f.meals, state.mealsToGrow || 20)));
        bar.setAttribute('aria-label', grow.textContent);
        const fill = make('span', 'fill');
        fill.style.width = Math.min(100, (100 * f.meals) / (state.mealsToGrow || 20)) + '%';
        bar.appendChild(fill);
        info.appendChild(bar);
        info.appendChild(hearts(f.love, state.loveMax || 5, Number(f.next)));
        row.appendChild(info);
        const acts = make('div', 'row-actions');
        const shown = f.name || local(sp);
        const rn = button('secondary small', T('rename'), () => openRename(i, f.name), 'rename-' + i);
        rn.setAttribute('aria-label', T('rename') + ': ' + shown);
        const call = button('secondary small', T('call'), () => action('callFish', i), 'call-' + i);
        call.setAttribute('aria-label', T('call') + ': ' + shown);
        acts.appendChild(rn);
        acts.appendChild(call);
        row.appendChild(acts);
        ul.appendChild(row);
      }
      group.appendChild(ul);
      list.appendChild(group);
    }
  }

  function openRename(index, current) {
    renameIndex = index;
    const input = $('rename-input');
    input.value = current || '';
    $('rename-dialog').showModal();
    input.select();
  }
  function openRelease(sp) {
    releaseSpecies = sp.id;
    $('release-text').textContent = T('releaseText', { name: local(sp) });
    $('release-dialog').showModal();
    $('release-cancel').focus();
  }
  function wireDialogs() {
    $('rename-form').addEventListener('submit', e => {
      e.preventDefault();
      if (renameIndex >= 0) action('rename', renameIndex, $('rename-input').value);
      renameIndex = -1;
      $('rename-dialog').close();
    });
    $('rename-cancel').addEventListener('click', () => {
      renameIndex = -1;
      $('rename-dialog').close();
    });
    $('release-ok').addEventListener('click', () => {
      if (releaseSpecies) action('release', releaseSpecies);
      releaseSpecies = '';
      $('release-dialog').close();
    });
    $('release-cancel').addEventListener('click', () => {
      releaseSpecies = '';
      $('release-dialog').close();
    });
  }

  // --- Progress --------------------------------------------------------------------------

  function stat(label, value) {
    const d = make('div', 'stat card');
    d.appendChild(make('span', 'stat-value', value));
    d.appendChild(make('span', 'stat-label', label));
    return d;
  }
  function renderProgress() {
    const st = state.stats || {};
    const secs = Number(st.activeSeconds) || 0;
    const stats = $('stats');
    stats.replaceChildren(
      stat(T('statStreak'), T('statStreakValue', { n: state.streakDays || 0 })),
      stat(T('statBonus'), '+' + num(state.dailyBonus)),
      stat(T('statFeeds'), num(st.feeds)),
      stat(T('statTime'), T('hours', { h: Math.floor(secs / 3600), m: Math.floor((secs % 3600) / 60) })));
    const tasks = $('tasks');
    tasks.replaceChildren();
    const daily = state.daily || {};
    for (const t of TASKS) {
      const n = Math.min(Number(daily[t.key]) || 0, t.goal);
      const done = (Number(daily.claimed) & t.bit) !== 0;
      const li = make('li', 'task card' + (done ? ' done' : ''));
      li.dataset.task = t.key;
      li.appendChild(make('span', 'task-check'));
      const body = make('div', 'task-body');
      body.appendChild(make('p', 'task-title', T(t.text)));
      const bar = make('div', 'meter');
      bar.setAttribute('role', 'progressbar');
      bar.setAttribute('aria-valuemin', '0');
      bar.setAttribute('aria-valuemax', String(t.goal));
      bar.setAttribute('aria-valuenow', String(n));
      bar.setAttribute('aria-label', T(t.text));
      const fill = make('span', 'fill');
      fill.style.width = (100 * n) / t.goal + '%';
      bar.appendChild(fill);
      body.appendChild(bar);
      li.appendChild(body);
      li.appendChild(make('span', 'task-count', done ? T('taskDone') : n + ' / ' + t.goal));
      tasks.appendChild(li);
    }
    const ach = $('achievements');
    ach.replaceChildren();
    let unlocked = 0;
    for (const a of state.achievements || []) {
      unlocked += a.unlocked ? 1 : 0;
      const li = make('li', 'card ach-card' + (a.unlocked ? ' unlocked' : ''));
      li.dataset.api = a.api;
      li.appendChild(make('span', 'medal'));
      const body = make('div', '');
      body.appendChild(make('h4', 'name', local(a)));
      body.appendChild(make('p', 'desc', local(a, 'desc')));
      body.appendChild(make('span', 'sr', a.unlocked ? T('unlocked') : T('locked')));
      li.appendChild(body);
      ach.appendChild(li);
    }
    $('ach-sub').textContent = T('achSub', { n: unlocked, max: (state.achievements || []).length });
  }

  // --- Settings --------------------------------------------------------------------------

  function renderSettings() {
    const mon = $('monitor-select');
    mon.replaceChildren();
    const all = make('option', '', T('allMonitors'));
    all.value = 'all';
    mon.appendChild(all);
    for (const m of state.monitors || []) {
      const o = make('option', '', (m.name || m.id) + ' (' + m.w + ' × ' + m.h + (m.primary ? ', ' + T('primary') : '') + ')');
      o.value = m.id;
      mon.appendChild(o);
    }
    for (const input of document.querySelectorAll('#settings-form [data-key]')) {
      const v = state[input.dataset.key];
      if (v === undefined) continue;
      if (input.type === 'checkbox') input.checked = v === true;
      else if (input === document.activeElement && input.type === 'number' && input.dataset.editing === '1') continue;
      else input.value = String(v);
    }
    $('strip-out').textContent = T('px', { n: state.stripHeight });
    $('vol-out').textContent = T('pct', { n: state.soundVolume });
    const whale = $('whale-btn');
    whale.disabled = !!state.whaleActive || state.whaleCooldown > 0;
    whale.textContent = state.whaleActive ? T('whaleHere') : state.whaleCooldown > 0 ? T('whaleWait', { n: state.whaleCooldown }) : T('whale');
    $('pause-btn').textContent = state.paused ? T('resume') : T('pause');
    $('pause-btn').setAttribute('aria-pressed', state.paused ? 'true' : 'false');
  }

  function wireSettings() {
    for (const input of document.querySelectorAll('#settings-form [data-key]')) {
      const send = () => {
        const kind = input.dataset.kind;
        const value = kind === 'bool' ? (input.checked ? 'true' : 'false') : input.value;
        input.dataset.editing = '';
        // Back to what the program last said; its answer brings the new value.
        if (state && state[input.dataset.key] !== undefined) {
          if (input.type === 'checkbox') input.checked = state[input.dataset.key] === true;
          else input.value = String(state[input.dataset.key]);
        }
        setValue(input.dataset.key, value);
      };
      input.addEventListener('change', send);
      if (input.type === 'number') input.addEventListener('input', () => (input.dataset.editing = '1'));
      if (input.type === 'range') {
        // The shown figure follows the thumb; the value is sent when it is let go.
        input.addEventListener('input', () => {
          const out = input.parentElement.querySelector('output');
          if (out) out.textContent = input.dataset.key === 'stripHeight' ? T('px', { n: input.value }) : T('pct', { n: input.value });
        });
      }
    }
    $('settings-form').addEventListener('submit', e => e.preventDefault());
    for (const b of document.querySelectorAll('[data-action]')) b.addEventListener('click', () => action(b.dataset.action));
    $('pause-btn').addEventListener('click', () => setValue('paused', state && state.paused ? 'false' : 'true'));
    $('welcome-again').addEventListener('click', () => setValue('welcome', 'true'));
    $('welcome-done').addEventListener('click', () => setValue('welcome', 'false'));
    for (const b of document.querySelectorAll('[data-lang]')) b.addEventListener('click', () => setValue('language', b.dataset.lang));
  }

  // --- Toast -----------------------------------------------------------------------------

  function toast(text) {
    const t = make('div', 'toast', text);
    t.setAttribute('role', 'status');
    document.body.appendChild(t);
    setTimeout(() => t.remove(), 4000);
  }

  // --- The state -------------------------------------------------------------------------

  function render() {
    const focused = document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.focus : null;
    renderTexts();
    renderHeader();
    renderBanners();
    renderWelcome();
    renderShop();
    renderFish();
    renderProgress();
    renderSettings();
    if (focused) {
      const again = document.querySelector('[data-focus="' + CSS.escape(focused) + '"]');
      if (again && !again.disabled) again.focus();
    }
    if (seenShinySeq !== null && state.shinyBuySeq > seenShinySeq && state.lastBoughtShiny) {
      const sp = speciesById(state.lastBoughtShiny);
      toast(T('shinyBought', { name: sp ? local(sp) : state.lastBoughtShiny }));
    }
    seenShinySeq = state.shinyBuySeq;
    document.body.classList.add('loaded');
  }

  function onMessage(e) {
    const d = e.data;
    if (!d || typeof d !== 'object' || Array.isArray(d) || !Array.isArray(d.species)) return;
    state = d;
    render();
  }

  function start() {
    renderTexts();
    wireTabs();
    wireDialogs();
    wireSettings();
    if (webview) {
      webview.addEventListener('message', onMessage);
      post({ type: 'ready' });
    }
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
