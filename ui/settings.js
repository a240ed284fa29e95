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
  // Every message the page sends is answered with one state, in order. A control that
  // sent one stays unusable until the state answering it has arrived, so a double click
  // or a held Enter key sends it once.
  let sent = 0;
  let answered = 0;
  const busy = new Map(); // focus key -> number of the message that answers it
  let pendingBuy = null;
  let focusFallback = null;

  const $ = id => document.getElementById(id);

  function post(msg) {
    if (!webview) return;
    sent++;
    webview.postMessage(msg);
  }
  function isOff(b) {
    return b.getAttribute('aria-disabled') === 'true';
  }
  // Sends from a control: nothing while it is off or still waiting for its answer.
  function sendFrom(b, send) {
    if (isOff(b)) return false;
    send();
    if (b.dataset.focus) busy.set(b.dataset.focus, sent);
    b.setAttribute('aria-disabled', 'true');
    b.classList.add('busy');
    return true;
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
  // A button that stays focusable when it is off (aria-disabled), so the focus never falls
  // to the page when an answer turns the focused button off.
  function button(cls, text, onClick, focusKey, off) {
    const b = make('button', cls, text);
    b.type = 'button';
    if (focusKey) b.dataset.focus = focusKey;
    const waiting = focusKey && busy.has(focusKey);
    if (off || waiting) b.setAttribute('aria-disabled', 'true');
    if (waiting) b.classList.add('busy');
    if (onClick) b.addEventListener('click', e => { if (!isOff(b)) onClick(e, b); });
    return b;
  }
  // A button that sends one action and waits for its answer.
  function actionButton(cls, text, name, id, focusKey, off) {
    return button(cls, text, (e, b) => sendFrom(b, () => action(name, id)), focusKey, off);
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

  // Banners the user has put away on this page (the program has no record of them):
  // an event or a bonus of a given size, an update for a version.
  function hiddenBanners() {
    try {
      const v = JSON.parse(window.localStorage.getItem('bw.hiddenBanners') || '[]');
      return Array.isArray(v) ? v.filter(x => typeof x === 'string').slice(-20) : [];
    } catch (e) {
      return [];
    }
  }
  const pageHidden = new Set(hiddenBanners());
  function hideBanner(key) {
    pageHidden.add(key);
    try {
      window.localStorage.setItem('bw.hiddenBanners', JSON.stringify(Array.from(pageHidden).slice(-20)));
    } catch (e) { /* storage may be off: hidden for this page only */ }
    const f = document.activeElement;
    renderBanners();
    if (!f || !f.isConnected) $('main').focus();
  }
  function banner(kind, text, buttons) {
    const b = make('div', 'banner ' + kind);
    b.setAttribute('role', kind === 'news' ? 'note' : 'status');
    b.appendChild(make('span', 'banner-icon'));
    b.appendChild(make('p', 'banner-text', text));
    if (buttons && buttons.length) {
      const row = make('div', 'banner-buttons');
      for (const btn of buttons) row.appendChild(btn);
      b.appendChild(row);
    }
    return b;
  }
  function hideButton(key, focusKey) {
    return button('ghost small', T('dismiss'), () => hideBanner(key), focusKey);
  }
  function renderBanners() {
    const box = $('banners');
    box.replaceChildren();
    if (state.notice) {
      box.appendChild(banner('news', state.notice, [actionButton('ghost small', T('dismiss'), 'dismissNotice', undefined, 'dismiss')]));
    }
    const v = String(state.latestVersion || '');
    if (state.updateReady && !pageHidden.has('ready:' + v)) {
      // Ready: a restart installs it now; otherwise it is installed when the aquarium quits.
      const later = button('ghost small', T('updateLater'), (e, b) => {
        sendFrom(b, () => action('updateLater'));
        toast(T('updateLaterDone'));
        hideBanner('ready:' + v);
      }, 'later');
      box.appendChild(banner('update', T('updateReadyV', { v }), [actionButton('primary small', T('updateRestart'), 'updateNow', undefined, 'updnow'), later]));
    } else if (state.updateAvailable && !state.updateReady && !pageHidden.has('dl:' + v)) {
      // Still downloading: updating now would only restart the old version.
      box.appendChild(banner('update', T('updateDownloading', { v }), [hideButton('dl:' + v, 'hide-dl')]));
    }
    if ((state.event === 'snow' || state.event === 'sakura') && !pageHidden.has('event:' + state.event)) {
      box.appendChild(banner('event ' + state.event, T('eventOn', { e: T('ev_' + state.event) }), [hideButton('event:' + state.event, 'hide-event')]));
    }
    const mul = Number(state.liveCoinBonusMul);
    const x = mul.toFixed(mul % 1 ? 1 : 0);
    if (mul > 1 && !pageHidden.has('boost:' + x)) box.appendChild(banner('boost', T('boost', { x }), [hideButton('boost:' + x, 'hide-boost')]));
    // The band scrolls in a short window: it takes the focus only while it has notices.
    if (box.firstChild) box.tabIndex = 0;
    else box.removeAttribute('tabindex');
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

  // What a purchase had before it, so that its answer can say whether it went through.
  function buyButton(item, kind, off) {
    const b = button('primary small', T('buy'), (e, btn) => {
      const before = kind === 'species' ? Number(item.owned) || 0 : Number(item.state) || 0;
      if (sendFrom(btn, () => action('buy', item.id))) pendingBuy = { id: item.id, kind, before, answer: sent };
    }, 'buy-' + item.id, off);
    b.setAttribute('aria-label', T('buyFor', { name: local(item), n: num(item.price) }));
    return b;
  }
  function reportPurchase() {
    if (!pendingBuy || answered < pendingBuy.answer) return;
    const p = pendingBuy;
    pendingBuy = null;
    const list = p.kind === 'species' ? state.species || [] : state.decor || [];
    const item = list.find(x => x.id === p.id);
    if (!item) return;
    const name = local(item);
    if (p.kind === 'species' && Number(item.owned) > p.before) {
      // A shiny one gets its own celebration.
      if (!(state.shinyBuySeq > seenShinySeq && state.lastBoughtShiny === p.id)) toast(T('bought', { name }));
    } else if (p.kind === 'decor' && Number(item.state) !== 0 && p.before === 0) {
      toast(T('boughtDecor', { name }));
    } else if (p.kind === 'species' && state.fishTotal >= state.fishMax) {
      toast(T('buyFailedFull', { name }));
    } else if (Number(state.coins) < item.price) {
      toast(T('buyFailedCoins', { name, n: num(item.price - Number(state.coins)) }));
    } else {
      toast(T('buyFailed', { name }));
    }
  }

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
        foot.appendChild(buyButton(sp, 'species', full || coins < sp.price));
        if (!full && coins < sp.price) foot.appendChild(make('span', 'need muted', T('needCoins', { n: num(sp.price - coins) })));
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
        foot.appendChild(buyButton(d, 'decor', coins < d.price));
        if (coins < d.price) foot.appendChild(make('span', 'need muted', T('needCoins', { n: num(d.price - coins) })));
      } else {
        foot.appendChild(make('span', 'pill ' + (d.state === 1 ? 'on' : 'off'), T(d.state === 1 ? 'decorShown' : 'decorHidden')));
        const b = actionButton('secondary small', T(d.state === 1 ? 'hide' : 'show'), 'toggleDecor', d.id, 'toggle-' + d.id);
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
      if (i === level && next > 0) {
        // Filled as far as the friendship has come toward the next level.
        h.classList.add('part');
        h.style.setProperty('--part', Math.round(Math.min(Math.max(next, 0), 1) * 100) + '%');
      }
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
      const rel = button('danger-ghost small', T('release'), () => openRelease(sp), 'release-' + g.id, !canRelease);
      rel.setAttribute('aria-label', T('release') + ': ' + local(sp));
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
        const call = actionButton('secondary small', T('call'), 'callFish', i, 'call-' + i);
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

  // The name as the program will keep it: invisible and direction characters dropped,
  // spaces trimmed, characters counted as the user sees them (a surrogate pair is one).
  function cleanName(text) {
    const kept = Array.from(text).filter(ch => {
      const c = ch.codePointAt(0);
      return !(c < 0x20 || c === 0x7f || (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) ||
        (c >= 0x2066 && c <= 0x2069) || c === 0xfeff);
    }).join('');
    return Array.from(kept.replace(/^[ \u3000]+|[ \u3000]+$/g, ''));
  }
  function checkRename() {
    const input = $('rename-input');
    const n = cleanName(input.value).length;
    const long = n > 12;
    const note = $('rename-count');
    note.textContent = long ? T('renameTooLong', { n }) : T('renameCount', { n });
    note.classList.toggle('error', long);
    input.setAttribute('aria-invalid', long ? 'true' : 'false');
    $('rename-ok').setAttribute('aria-disabled', long ? 'true' : 'false');
    return !long;
  }
  function openRename(index, current) {
    renameIndex = index;
    const input = $('rename-input');
    input.value = current || '';
    checkRename();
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
    $('rename-input').addEventListener('input', checkRename);
    $('rename-form').addEventListener('submit', e => {
      e.preventDefault();
      if (!checkRename()) {
        $('rename-input').focus();
        return;
      }
      if (renameIndex >= 0) action('rename', renameIndex, $('rename-input').value);
      renameIndex = -1;
      $('rename-dialog').close();
    });
    $('rename-cancel').addEventListener('click', () => {
      renameIndex = -1;
      $('rename-dialog').close();
    });
    $('release-ok').addEventListener('click', () => {
      // The released group may go: the focus then moves to the fish list's heading.
      if (releaseSpecies) {
        action('release', releaseSpecies);
        focusFallback = 'fish-heading';
      }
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
      stat(T('statBonus'), Number(state.dailyBonus) > 0 ? '+' + num(state.dailyBonus) : T('bonusDone')),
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
      // The program's own picture of the achievement, shipped beside the page.
      const medal = make('span', 'medal');
      if (/^[a-z0-9_]{1,32}$/.test(String(a.icon))) {
        const img = make('img', 'medal-img');
        img.alt = '';
        img.width = 64;
        img.height = 64;
        img.src = 'achievements/' + a.icon + '.png';
        medal.appendChild(img);
      }
      li.appendChild(medal);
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
      else {
        // A saved value off the slider's steps: the thumb stands where the value is.
        if (input.type === 'range') input.step = (Number(v) - Number(input.min)) % Number(input.dataset.step || input.step) === 0 ? input.dataset.step || input.step : '1';
        input.value = String(v);
      }
    }
    // The fish count only sets the tank while progress is not kept.
    $('fish-count-row').hidden = state.progressRecorded === true;
    for (const b of document.querySelectorAll('[data-needs-site]')) b.hidden = state.productSite !== true;
    $('help-text').textContent = T(state.productSite === true ? 'helpText' : 'helpTextNoSite');
    $('strip-out').textContent = T('px', { n: state.stripHeight });
    $('vol-out').textContent = T('pct', { n: state.soundVolume });
    const whale = $('whale-btn');
    whale.setAttribute('aria-disabled', state.whaleActive || state.whaleCooldown > 0 ? 'true' : 'false');
    whale.classList.remove('busy');
    whale.textContent = state.whaleActive ? T('whaleHere') : state.whaleCooldown > 0 ? T('whaleWait', { n: state.whaleCooldown }) : T('whale');
    if (busy.has('whale')) whale.setAttribute('aria-disabled', 'true');
    $('pause-btn').textContent = state.paused ? T('resume') : T('pause');
    $('pause-btn').setAttribute('aria-pressed', state.paused ? 'true' : 'false');
  }

  function wireSettings() {
    for (const input of document.querySelectorAll('#settings-form [data-key]')) {
      if (input.type === 'range') input.dataset.step = input.step;
      const send = () => {
        const kind = input.dataset.kind;
        const value = kind === 'bool' ? (input.checked ? 'true' : 'false') : input.value;
        input.dataset.editing = '';
        if (input.type === 'number' && !wholeNumberOk(input)) return;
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
    for (const b of document.querySelectorAll('[data-action]')) b.addEventListener('click', () => sendFrom(b, () => action(b.dataset.action)));
    $('pause-btn').addEventListener('click', () => sendFrom($('pause-btn'), () => setValue('paused', state && state.paused ? 'false' : 'true')));
    $('welcome-again').addEventListener('click', () => {
      if (sendFrom($('welcome-again'), () => setValue('welcome', 'true'))) showWelcomeAgain = true;
    });
    $('welcome-done').addEventListener('click', () => {
      // The welcome goes away with its button: the focus moves on to the open tab.
      if (sendFrom($('welcome-done'), () => setValue('welcome', 'false'))) focusFallback = 'tab-' + activeTab;
    });
    for (const b of document.querySelectorAll('[data-lang]')) b.addEventListener('click', () => sendFrom(b, () => setValue('language', b.dataset.lang)));
  }

  // A whole number within the field's range, or the field says why and nothing is sent.
  function wholeNumberOk(input) {
    const text = input.value.trim();
    const n = Number(text);
    const min = Number(input.min), max = Number(input.max);
    const ok = !input.validity.badInput && /^[0-9]{1,6}$/.test(text);
    const note = $(input.getAttribute('aria-describedby'));
    input.setAttribute('aria-invalid', ok ? 'false' : 'true');
    if (note) {
      note.textContent = ok ? '' : T('invalidInt', { min, max });
      note.hidden = ok;
    }
    if (!ok && state && state[input.dataset.key] !== undefined) input.value = String(state[input.dataset.key]);
    return ok && Number.isFinite(n);
  }

  // --- Toast -----------------------------------------------------------------------------

  function toast(text) {
    for (const old of document.querySelectorAll('.toast')) old.remove();
    const t = make('div', 'toast', text);
    t.setAttribute('role', 'status');
    document.body.appendChild(t);
    setTimeout(() => t.remove(), 5000);
  }

  // --- The state -------------------------------------------------------------------------

  let showWelcomeAgain = false;
  function render() {
    for (const [key, n] of busy) if (answered >= n) busy.delete(key);
    for (const b of document.querySelectorAll('.busy')) {
      if (!busy.has(b.dataset.focus || '')) {
        b.classList.remove('busy');
        b.setAttribute('aria-disabled', 'false');
      }
    }
    const active = document.activeElement;
    const focused = active && active.dataset ? active.dataset.focus : null;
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
      if (again && again.offsetParent !== null) again.focus();
      else if (focusFallback && $(focusFallback)) $(focusFallback).focus();
      else if (activeTab && $('panel-' + activeTab)) $('panel-' + activeTab).querySelector('h2').focus();
    } else if (focusFallback && $(focusFallback) && (document.activeElement === document.body || !document.activeElement || document.activeElement.offsetParent === null)) {
      $(focusFallback).focus();
    }
    focusFallback = null;
    if (showWelcomeAgain && state.welcome) {
      showWelcomeAgain = false;
      $('welcome').scrollIntoView({ block: 'start' });
      $('welcome-title').focus();
      toast(T('welcomeAgain'));
    }
    reportPurchase();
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
    answered = Math.min(answered + 1, sent);
    state = d;
    $('main').removeAttribute('aria-busy');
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
