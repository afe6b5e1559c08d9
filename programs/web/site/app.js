// The museum's page: the show on the wall, the painting list with its hover
// card, and the editor with its live preview compiled in a worker.
'use strict';

const FRAME_MS = 20;
const THUMBNAIL_MS = 10;
// A window being resized or turned sends a burst of resize events; the show
// and the preview are laid out again once it rests, since each layout
// compiles the painting again.
const RESIZE_REST_MS = 200;
// The caption's font: 11 pixels, whose cell is 13 pixels high with 2 of
// internal leading above an ascent of 11, as the desktop's font draws it.
// The exhibition places each line by the top of that cell, so the baseline
// stands 11 pixels below it and the line keeps its leading over the frame.
const CAPTION_FONT = '11px "MS Sans Serif", Tahoma, Arial, sans-serif';
const CAPTION_ASCENT = 11;
// The exhibition hangs a canvas three quarters of the wall's height and its
// frame and caption take up to 174 pixels more (73 above, 101 below under
// the deepest frame): on a wall less than 700 pixels high the frame would
// reach past the top. A smaller stage shows a wall of 700 pixels scaled
// down to it (at 390 x 844 about 0.65, the caption's 11 pixels then 7).
const MIN_WALL_HEIGHT = 700;
const POLL_MS = 250;
const HOVER_REST_MS = 100;
const USER_PAINTING = 4294967295;

let M = null;        // the module
let HOME = '';
const api = {};

function bind() {
  const f = (name, ret, args) => { api[name] = M.cwrap('tilbex_' + name, ret, args); };
  f('home', 'string', []);
  f('setting_read', 'number', ['string', 'number']);
  f('setting_write', null, ['string', 'number']);
  f('sample_text', 'string', []);
  f('user_script_path', 'string', []);
  f('show_start', null, ['number', 'number']);
  f('show_stop', null, []);
  f('show_tick', 'number', []);
  f('show_repaint', null, []);
  f('show_interval', 'number', []);
  f('show_rgba', 'number', []);
  f('show_geometry', 'number', ['number']);
  f('show_painting', 'number', []);
  const painting = api.show_painting;
  api.show_painting = () => painting() >>> 0;
  f('caption_count', 'number', []);
  f('caption_text', 'string', ['number']);
  f('caption_value', 'number', ['number', 'number']);
  f('museum_count', 'number', []);
  f('entry_value', 'number', ['number', 'number']);
  f('entry_text', 'string', ['number', 'number']);
  f('museum_release', null, []);
  f('thumbnail_set', 'number', ['number']);
  f('thumbnail_tick', 'number', []);
  f('thumbnail_rgba', 'number', []);
  f('render', 'number', ['string', 'number', 'number', 'number', 'number']);
  f('render_rgba', 'number', []);
  f('answer', 'string', []);
  f('typed', null, ['number']);
  f('typed_recently', 'number', ['number']);
  f('digest', 'number', ['string']);
  f('script_limit', 'number', []);
  f('kernel_times', 'string', ['number', 'number', 'number']);
}

// Stores the folder's files; the names of those the browser refused.
function persist() { return TilbexStorage.save(M.FS, HOME); }
// Stores the museum's settings after a choice in the museum, and says there
// when the browser refused them: the choice holds only until the page goes.
function keepSettings() {
  const refused = persist().length > 0;
  const strip = document.getElementById('museum-status');
  if (refused) statusIn('museum-status', "Not kept: this browser's storage for the page is full, so the museum " +
                        'forgets this choice when the page goes.', true);
  else if (strip.className === 'error') statusIn('museum-status', '');
  return !refused;
}

// Runs `then` once the window has stopped changing size for a moment.
function onResizeRest(then) {
  let timer = 0;
  window.addEventListener('resize', () => { clearTimeout(timer); timer = setTimeout(then, RESIZE_REST_MS); });
}

function isFullscreen(element) { return document.fullscreenElement === element; }

function requestFullscreen(element) {
  if (element.requestFullscreen) element.requestFullscreen().catch(() => {});
}

// A line for the status strip under the editor's buttons: confirmations,
// and the failures of saving and sharing in words.
function status(text, failed) { statusIn('status', text, failed); }
function statusIn(id, text, failed) {
  const strip = document.getElementById(id);
  strip.textContent = text;
  strip.className = failed ? 'error' : '';
  clearTimeout(status.timer);
  // A confirmation fades after a while; a failure stays until the next word.
  if (!failed && text) status.timer = setTimeout(() => { if (strip.textContent === text) strip.textContent = ''; }, 4000);
}
function nowMs() { return Math.floor(performance.now()) >>> 0; }

function putRgba(ctx, pointer, width, height, x, y, w, h) {
  if (!pointer || w <= 0 || h <= 0) return;
  const bytes = new Uint8ClampedArray(M.HEAPU8.buffer, pointer, width * height * 4);
  ctx.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
}

// A worker with the module of its own (museum-worker.js) that answers one
// request at a time. Renewing it forgets the answers still to come, and when
// the request under way may run long (a compilation) ends the worker: the
// next request starts a new one.
class ModuleWorker {
  constructor(received) {
    this.received = received;
    this.worker = null;
    this.generation = 0;
    this.waiting = false;
    this.long = false;
    this.ended = 0;
  }

  renew() {
    ++this.generation;
    if (this.worker && this.waiting && this.long) {
      this.worker.terminate();
      this.worker = null;
      ++this.ended;
    }
    this.waiting = false;
  }

  // A request that is answered; `long` when it may compile a painting.
  send(message, long) {
    this.post(message);
    this.waiting = true;
    this.long = long;
  }

  // A message without an answer.
  post(message) {
    if (!this.worker) {
      this.worker = new Worker('museum-worker.js');
      this.worker.onmessage = (e) => this.answered(e.data);
    }
    message.generation = this.generation;
    this.worker.postMessage(message);
  }

  answered(m) {
    if (m.generation !== this.generation) return;
    this.waiting = false;
    this.received(m);
  }
}

function putPixels(ctx, buffer, rect) {
  const [l, t, r, b] = rect;
  if (r <= l || b <= t) return;
  ctx.putImageData(new ImageData(new Uint8ClampedArray(buffer), r - l, b - t), l, t);
}

// --- The show ---

// The exhibition runs in the show's worker, which compiles each painting
// there: the page asks for the ticks that are due and draws what changed.
const show = {
  canvas: null, ctx: null, worker: null, running: false, nextTick: 0, interval: FRAME_MS, frames: 0,
  painting: 0, captions: [], compiling: false,

  init() {
    this.canvas = document.getElementById('show');
    this.ctx = this.canvas.getContext('2d');
    this.worker = new ModuleWorker((m) => this.received(m));
    this.stage = document.getElementById('stage');
    document.getElementById('fullscreen-button').onclick = () => requestFullscreen(this.stage);
    document.addEventListener('fullscreenchange', () => { if (this.running) this.fit(); });
    onResizeRest(() => { if (this.running) this.fit(); });
    const setting = document.getElementById('full-screen-setting');
    setting.checked = api.setting_read('FullScreen', 0) !== 0;
    setting.onchange = () => {
      api.setting_write('FullScreen', setting.checked ? 1 : 0);
      keepSettings();
      this.start();
    };
  },

  // The wall is the stage: the room the page's layout gives it, one canvas
  // pixel a CSS pixel down to MIN_WALL_HEIGHT and scaled below it, or the
  // whole screen. The exhibition lays its canvas, frame and caption out for
  // any wall, as it does for any screen. A new size starts the exhibition
  // again; `always` starts it anyway.
  fit(always) {
    const full = isFullscreen(this.stage);
    const boxWidth = Math.max(1, this.stage.clientWidth), boxHeight = Math.max(1, this.stage.clientHeight);
    const scale = full ? 1 : Math.max(1, MIN_WALL_HEIGHT / boxHeight);
    const width = full ? screen.width : Math.round(boxWidth * scale);
    const height = full ? screen.height : Math.round(boxHeight * scale);
    this.canvas.style.width = full ? '' : boxWidth + 'px';
    this.canvas.style.height = full ? '' : boxHeight + 'px';
    const changed = width !== this.canvas.width || height !== this.canvas.height;
    if (changed) { this.canvas.width = width; this.canvas.height = height; }
    if (changed || always) this.start();
  },

  // A new exhibition with the settings and the painting of this moment; a
  // painting still compiling for the old one is given up.
  start() {
    this.worker.renew();
    this.compiling = false;
    this.worker.send({ type: 'start', width: this.canvas.width, height: this.canvas.height,
                       files: TilbexStorage.files(M.FS, HOME) }, false);
    this.nextTick = performance.now();
    if (!this.running) {
      this.running = true;
      requestAnimationFrame((t) => this.frame(t));
    }
  },

  stop() {
    this.running = false;
    this.worker.renew();
    if (this.worker.worker) this.worker.post({ type: 'stop' });
  },

  // requestAnimationFrame comes at the display's rate; the exhibition ticks
  // every 20 ms of it, at most two ticks a display frame, which keep the
  // painting's pace where the display is slower than the exhibition's timer.
  frame(t) {
    if (!this.running) return;
    if (!this.worker.waiting) {
      let count = 0;
      for (; t >= this.nextTick && count < 2; ++count) this.nextTick += this.interval;
      if (this.nextTick <= t) this.nextTick = t + 1;
      if (count) this.worker.send({ type: 'tick', count }, this.compiling);
    }
    requestAnimationFrame((next) => this.frame(next));
  },

  received(m) {
    this.painting = m.painting;
    this.interval = m.interval || FRAME_MS;
    this.compiling = m.compiling;
    this.frames += m.results.filter((r) => r === 1).length;
    putPixels(this.ctx, m.rgba, m.rect);
    if (!m.captions) return;
    this.captions = m.captions;
    this.ctx.font = CAPTION_FONT;
    this.ctx.textBaseline = 'alphabetic';
    for (const c of m.captions) {
      this.ctx.fillStyle = '#' + c.colour.toString(16).padStart(6, '0');
      this.ctx.fillText(c.text, c.x, c.y + CAPTION_ASCENT);
    }
    // The walk keeps its place in the settings.
    if (TilbexStorage.write(M.FS, HOME, m.files)) keepSettings();
    list.markShown();
  },
};

// --- The painting list and its hover card ---

const list = {
  element: null, card: null, thumb: null, thumbCtx: null, worker: null,
  restTimer: 0, hovered: -1, thumbLoop: null, thumbFrames: 0,

  init() {
    this.element = document.getElementById('painting-list');
    this.card = document.getElementById('hover-card');
    this.thumb = document.getElementById('thumbnail');
    this.thumbCtx = this.thumb.getContext('2d');
    this.worker = new ModuleWorker((m) => this.thumbReceived(m));
    this.element.addEventListener('pointerleave', () => this.hide());
    // A finger chooses; only a mouse resting on an entry opens its card (the
    // mouse events a browser makes up after a tap would leave it open).
    this.element.addEventListener('pointerdown', (e) => { if (e.pointerType !== 'mouse') this.hide(); });
    this.element.addEventListener('keydown', (e) => this.key(e));
  },

  // The arrows, Home and End move among the entries, Enter and Space choose.
  key(e) {
    const entries = [...this.element.children];
    const at = entries.indexOf(document.activeElement);
    let to = -1;
    if (e.key === 'ArrowDown') to = Math.min(entries.length - 1, at + 1);
    else if (e.key === 'ArrowUp') to = Math.max(0, at - 1);
    else if (e.key === 'Home') to = 0;
    else if (e.key === 'End') to = entries.length - 1;
    else if ((e.key === 'Enter' || e.key === ' ') && at >= 0) {
      e.preventDefault();
      entries[at].click();
      return;
    } else if (e.key === 'Escape') { this.hide(); return; }
    if (to < 0 || !entries.length) return;
    e.preventDefault();
    this.focusEntry(entries[to]);
  },

  // One entry of the list takes the Tab key's focus: the chosen one, or the
  // one the arrows last reached.
  focusEntry(li) {
    for (const other of this.element.children) other.tabIndex = other === li ? 0 : -1;
    li.focus();
    li.scrollIntoView({ block: 'nearest' });
  },

  build() {
    this.element.textContent = '';
    const chosen = api.setting_read('TemplateId', 0);
    for (let i = 0, n = api.museum_count(); i < n; ++i) {
      const number = api.entry_value(i, 0) >>> 0;
      const li = document.createElement('li');
      li.dataset.number = String(number);
      li.setAttribute('role', 'option');
      const title = api.entry_text(i, 0) || '(untitled)';
      li.textContent = title;
      li.title = '';
      if (api.entry_value(i, 2)) li.classList.add('playlist');
      else if (!api.entry_value(i, 1)) li.classList.add('disabled');
      li.setAttribute('aria-selected', number === (chosen >>> 0) ? 'true' : 'false');
      // A disabled painting can be neither chosen nor previewed.
      const enabled = api.entry_value(i, 1) !== 0;
      li.tabIndex = -1;
      li.onclick = () => { if (enabled) this.choose(number); };
      li.onpointermove = (e) => {
        if (e.pointerType !== 'mouse') return;
        if (enabled) this.rest(i, e); else this.hide();
      };
      li.onpointerleave = () => this.hide();
      // Reached with the keyboard, an entry opens its card beside it.
      li.onfocus = () => {
        if (!enabled || !li.matches(':focus-visible')) return;
        const box = li.getBoundingClientRect();
        this.rest(i, { clientX: box.left + 8, clientY: box.bottom - 14 });
      };
      li.onblur = () => this.hide();
      this.element.appendChild(li);
    }
    const chosenEntry = this.element.querySelector('[aria-selected="true"]') || this.element.firstElementChild;
    if (chosenEntry) chosenEntry.tabIndex = 0;
  },

  choose(number) {
    api.setting_write('TemplateId', number | 0);
    keepSettings();
    for (const li of this.element.children) {
      const chosen = li.dataset.number === String(number);
      li.setAttribute('aria-selected', chosen ? 'true' : 'false');
      if (chosen) li.scrollIntoView({ block: 'nearest' });
    }
    show.start();
  },

  markShown() {
    const shown = String(show.painting >>> 0);
    for (const li of this.element.children) li.classList.toggle('shown', li.dataset.number === shown);
  },

  // The card opens when the pointer rests on an entry, beside the pointer.
  rest(index, event) {
    this.pointer = { x: event.clientX, y: event.clientY };
    if (this.hovered === index && !this.card.hidden) { this.place(); return; }
    clearTimeout(this.restTimer);
    this.restTimer = setTimeout(() => this.open(index), HOVER_REST_MS);
  },

  // The card's texts at once; its thumbnail, black until then, when the
  // thumbnail's worker has compiled the painting. A playlist has none.
  open(index) {
    this.hovered = index;
    const number = api.entry_value(index, 0) >>> 0;
    const playlist = api.entry_value(index, 2) !== 0;
    const texts = this.card.querySelector('.texts');
    texts.querySelector('.title').textContent = api.entry_text(index, 0);
    texts.querySelector('.derivation').textContent = api.entry_text(index, 1);
    texts.querySelector('.notes').textContent = api.entry_text(index, 2);
    this.thumb.hidden = playlist;
    this.thumbCtx.fillStyle = '#000';
    this.thumbCtx.fillRect(0, 0, this.thumb.width, this.thumb.height);
    this.card.hidden = false;
    this.card.dataset.number = String(number);
    this.thumbFrames = 0;
    this.card.dataset.frames = '0';
    this.place();
    this.thumbLoop = null;
    this.worker.renew();
    if (!playlist) this.worker.send({ type: 'thumbnail', number, files: TilbexStorage.files(M.FS, HOME) }, true);
  },

  place() {
    const w = this.card.offsetWidth, h = this.card.offsetHeight;
    const cx = this.pointer.x, cy = this.pointer.y;
    this.card.style.left = (cx + w > window.innerWidth ? cx - w : cx) + 'px';
    this.card.style.top = (cy + h + 20 > window.innerHeight ? cy - h - 20 : cy + 20) + 'px';
  },

  hide() {
    clearTimeout(this.restTimer);
    this.hovered = -1;
    this.card.hidden = true;
    this.thumbLoop = null;
    this.worker.renew();
  },

  thumbReceived(m) {
    putPixels(this.thumbCtx, m.rgba, [0, 0, 150, 150]);
    this.thumbFrames += m.ticks;
    this.card.dataset.frames = String(this.thumbFrames);
    if (!m.picture) { this.thumb.hidden = true; this.thumbLoop = null; return; }
    if (m.type === 'thumbnail') this.playThumb();
  },

  // A 10 ms timer, at most a few steps a display frame.
  playThumb() {
    const loop = this.thumbLoop = {};
    let next = performance.now();
    const frame = (t) => {
      if (this.thumbLoop !== loop) return;
      if (!this.worker.waiting) {
        let count = 0;
        for (; t >= next && count < 3; ++count) next += THUMBNAIL_MS;
        if (next <= t) next = t + 1;
        if (count) this.worker.send({ type: 'thumbnail-tick', count }, false);
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  },
};

// --- The editor ---

// The byte at which the museum's reading of a text ends, and the line it is
// on; null without a NUL.
function nulAt(text) {
  const at = text.indexOf('\0');
  if (at < 0) return null;
  let line = 1;
  for (let i = text.indexOf('\n'); i >= 0 && i < at; i = text.indexOf('\n', i + 1)) ++line;
  return line;
}

// The module reads the page's text as UTF-8 bytes: the length it sees.
function byteLength(text) { return text.length * 3 <= api.script_limit() ? text.length : new TextEncoder().encode(text).length; }

// The sample script as the editor holds it: CodeMirror keeps its lines
// apart with line feeds, and the resource has carriage returns too.
function sampleText() { return api.sample_text().replace(/\r\n?/g, '\n'); }

// As `tilbex check` words a text the museum does not read.
function tooLargeWords() { return 'This text is too large for a script (more than ' + api.script_limit() + ' bytes)'; }

const editor = {
  cm: null, worker: null, ready: false, compiling: false, sentDigest: 0, pendingDigest: -1,
  preview: null, previewCtx: null, mark: 0, counter: '', rect: null, playing: true,
  lastFrame: null, generation: -1, digest: 0, problem: '', nul: null,

  init() {
    this.preview = document.getElementById('preview');
    this.previewCtx = this.preview.getContext('2d');
    this.previewBox = document.getElementById('preview-box');
    this.cm = CodeMirror.fromTextArea(document.getElementById('script'), {
      mode: 'tilbex', lineNumbers: true, gutters: ['CodeMirror-linenumbers', 'error-gutter'],
      undoDepth: 500, indentUnit: 2, lineWrapping: false,
    });
    this.cm.on('change', () => this.typed());
    const click = (id, action) => { document.getElementById(id).onclick = action; };
    click('reload-button', () => { this.compileNow(); this.setPlaying(true); });
    click('rewind-button', () => this.post({ type: 'rewind' }));
    click('stop-button', () => this.setPlaying(false));
    click('play-button', () => this.setPlaying(true));
    click('step-button', () => { this.setPlaying(false); this.post({ type: 'step' }); });
    click('preview-full-button', () => requestFullscreen(this.previewBox));
    click('save-button', () => this.save());
    click('share-file-button', () => { if (this.canShare()) share.file(this.cm.getValue()); });
    click('share-link-button', () => { if (this.canShare()) share.link(this.cm.getValue()); });
    click('help-button', () => window.open('pages/script.html', 'tilbex-help', 'width=620,height=460,resizable'));
    click('lose-button', () => this.lose());
    // The notes strip takes the cursor to the line of its error.
    const notes = document.getElementById('notes');
    notes.onclick = () => this.goToError();
    notes.onkeydown = (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); this.goToError(); } };
    document.addEventListener('keydown', (e) => this.shortcut(e), true);
    document.addEventListener('fullscreenchange', () => this.fit());
    onResizeRest(() => this.fit());
    // The draft is stored at once when the page goes away or out of sight.
    window.addEventListener('pagehide', () => TilbexDraft.flush());
    document.addEventListener('visibilitychange', () => { if (document.hidden) TilbexDraft.flush(); });
    TilbexDraft.onStored = (kept) => {
      if (!kept) status('The draft could not be kept in this browser: its storage is full. Save or share it.', true);
    };
    this.startWorker();
    this.drawNoPicture();
    setInterval(() => this.poll(), POLL_MS);
  },

  // Ctrl+S saves, Ctrl+Enter compiles now, Escape stops the preview; only
  // while the editor is shown (the Command key on a Mac).
  shortcut(e) {
    if (document.getElementById('editor-view').hidden) return;
    const ctrl = e.ctrlKey || e.metaKey;
    if (ctrl && !e.altKey && (e.key === 's' || e.key === 'S')) this.save();
    else if (ctrl && e.key === 'Enter') { this.compileNow(); this.setPlaying(true); }
    else if (e.key === 'Escape' && !ctrl && !document.fullscreenElement) this.setPlaying(false);
    else return;
    e.preventDefault();
    e.stopPropagation();
  },

  // The preview grows with its column, in the proportion of the desktop's
  // (4:3), no taller than leaves the buttons in sight; full screen it takes
  // the screen. A new size compiles the painting again for it.
  fit() {
    if (document.getElementById('editor-view').hidden) return;
    const full = isFullscreen(this.previewBox);
    let width = full ? screen.width : this.previewBox.clientWidth;
    let height = full ? screen.height : Math.round(width * 3 / 4);
    if (!full) height = Math.max(120, Math.min(height, window.innerHeight - 190));
    if (width < 1 || (width === this.preview.width && height === this.preview.height)) return;
    this.preview.width = width;
    this.preview.height = height;
    this.rect = null;
    this.drawNoPicture();
    this.sentDigest = -1;
    this.compileNow();
  },

  // The text the editor opens with: the draft, the saved painting or the
  // sample, then the painting of the address's link, if any.
  load(link) {
    const draft = TilbexDraft.read();
    const saved = this.savedText();
    this.cm.setValue(draft !== null ? draft : saved !== null ? saved : sampleText());
    this.cm.clearHistory();
    // The text as it was read is no edit: nothing to store for it.
    TilbexDraft.cancel();
    return this.openLink(link);
  },

  // A link's painting takes the place of the editor's text only when that
  // is the saved painting or the sample, or when the user says so; Undo
  // brings the text back. The address is cleaned after it, so that a
  // reload keeps the edits. True when there was a link.
  openLink(link) {
    if (!link) return false;
    const text = this.cm.getValue();
    if (link.error) {
      status("This link's painting cannot be read (" + link.error + '); the editor holds your text as it was.', true);
      share.cleanAddress();
      return true;
    }
    const saved = this.savedText();
    const unsaved = text !== '' && text !== saved && text !== sampleText();
    if (link.text !== text && unsaved &&
        !confirm('This link holds a painting. Open it in the editor in place of your unsaved script? ' +
                 'Undo brings your script back.')) {
      status("The link's painting was not opened; your script is as it was.");
      return true;
    }
    if (link.text !== text) this.cm.setValue(link.text);
    TilbexDraft.schedule(() => this.cm.getValue());
    TilbexDraft.flush();
    share.cleanAddress();
    status('');
    return true;
  },

  // The saved painting as the editor would hold it (its lines apart with
  // line feeds), null without one.
  savedText() {
    try { return M.FS.readFile(api.user_script_path(), { encoding: 'utf8' }).replace(/\r\n?/g, '\n'); } catch (e) { return null; }
  },

  isModified() {
    const saved = this.savedText();
    return saved === null ? this.cm.getValue() !== sampleText() : this.cm.getValue() !== saved;
  },

  // The catalog number of the painting the current text compiled to, 0 when
  // it has none (or the preview has not compiled it yet).
  compiledNumber() {
    return this.compiledDigest === this.textDigest() ? this.catalog : 0;
  },

  // The digest of the editor's text, worked out again only after a change.
  textDigest() {
    const generation = this.cm.changeGeneration();
    if (generation !== this.generation) {
      const text = this.cm.getValue();
      this.generation = generation;
      this.nul = nulAt(text);
      this.problem = byteLength(text) > api.script_limit() ? tooLargeWords() : '';
      this.digest = this.problem ? 0 : api.digest(text) >>> 0;
    }
    return this.digest;
  },

  canShare() {
    if (this.cm.getValue() === sampleText()) { alert("You didn't seem to edit this script."); return false; }
    if (!this.compiledNumber()) { alert('You have made an error in the script. Fix it and then share it.'); return false; }
    return true;
  },

  lose() {
    const sample = sampleText();
    if (this.cm.getValue() === sample) { alert("There's nothing to lose now."); return; }
    if (confirm('This will discard your script. The initial example will be loaded. Go ahead?')) this.cm.setValue(sample);
  },

  chooseCompiled() {
    this.chooseDigest = 0;
    const number = this.compiledNumber();
    if (!number || ![...Array(api.museum_count()).keys()].some((i) => api.entry_value(i, 0) >>> 0 === number)) return;
    api.setting_write('TemplateId', number | 0);
    persist();
    list.build();
  },

  // Leaving the editor with changes asks first.
  leave() {
    if (this.isModified() && confirm("The script has been modified but it's not saved. Save it now?")) this.save();
  },

  startWorker() {
    this.worker = new Worker('worker.js');
    this.ready = false;
    this.compiling = false;
    this.worker.onmessage = (e) => this.received(e.data);
  },

  post(message) { if (this.worker && this.ready) this.worker.postMessage(message); },

  // A key costs the time of the pause and of scheduling the draft: the text
  // itself is read when the draft is stored and when the preview polls.
  typed() {
    api.typed(nowMs());
    TilbexDraft.schedule(() => this.cm.getValue());
    // A compilation that runs long gives way to the new text: its worker
    // ends and a new one compiles after the pause.
    if (this.compiling) {
      this.worker.terminate();
      this.startWorker();
      this.sentDigest = -1;
      this.stopped = (this.stopped || 0) + 1;
    }
  },

  poll() {
    if (!this.ready || this.compiling) return;
    if (api.typed_recently(nowMs()) && !this.force) return;
    const digest = this.textDigest();
    if (this.problem) {
      if (this.force || this.sentDigest !== -2) this.showProblem();
      this.force = false;
      return;
    }
    if (digest === 0) return;  // an empty text compiles nothing; the picture stays
    if (digest === this.sentDigest && !this.force) return;
    this.force = false;
    this.send(this.cm.getValue(), digest);
  },

  // A text too large for the museum is not compiled: it says so, as the
  // tool's check does, and the preview shows no picture.
  showProblem() {
    this.sentDigest = -2;
    this.report({ digest: 0, outcome: 2, error: this.problem, line: 0 });
  },

  compileNow() { this.force = true; this.poll(); },

  send(text, digest) {
    this.sentDigest = digest;
    this.compiling = true;
    this.worker.postMessage({ type: 'compile', text, digest, width: this.preview.width, height: this.preview.height });
  },

  setPlaying(on) { this.playing = on; this.post({ type: on ? 'play' : 'stop' }); },

  received(m) {
    if (m.type === 'ready') {
      this.ready = true;
      const shown = !document.getElementById('editor-view').hidden;
      this.post({ type: this.playing && shown ? 'play' : 'stop' });
    } else if (m.type === 'compiled') {
      this.compiling = false;
      this.report(m);
    } else if (m.type === 'frame') {
      this.drawFrame(m);
    }
  },

  goToError() {
    if (!this.mark) return;
    this.cm.focus();
    this.cm.setCursor({ line: this.mark - 1, ch: 0 });
    this.cm.scrollIntoView(null, 60);
  },

  report(m) {
    const notes = document.getElementById('notes');
    if (this.mark) {
      this.cm.removeLineClass(this.mark - 1, 'background', 'error-line');
      this.cm.clearGutter('error-gutter');
      this.mark = 0;
    }
    this.compiledDigest = m.digest;
    this.catalog = m.outcome === 0 ? m.catalog : 0;
    const nul = m.digest && this.nul ? 'A NUL byte in line ' + this.nul + ' ends the script there' : '';
    notes.removeAttribute('tabindex');
    notes.title = '';
    if (m.outcome === 0) {
      notes.textContent = nul;
      notes.className = nul ? 'error' : '';
    } else {
      notes.textContent = nul ? m.error + '; ' + nul.charAt(0).toLowerCase() + nul.slice(1) : m.error;
      notes.className = 'error';
      if (m.outcome === 1 && m.line >= 1 && m.line <= this.cm.lineCount()) {
        this.mark = m.line;
        this.cm.addLineClass(m.line - 1, 'background', 'error-line');
        const marker = document.createElement('span');
        marker.className = 'error-marker';
        marker.textContent = '\u25CF';
        marker.title = m.error;
        this.cm.setGutterMarker(m.line - 1, 'error-gutter', marker);
        notes.tabIndex = 0;
        notes.title = 'Go to line ' + m.line;
        notes.classList.add('to-line');
      }
      this.rect = null;
      this.drawNoPicture();
    }
    if (this.chooseDigest && this.chooseDigest === m.digest) this.chooseCompiled();
    document.body.dataset.compiled = String((Number(document.body.dataset.compiled) || 0) + 1);
  },

  drawFrame(m) {
    const ctx = this.previewCtx;
    const [l, t, r, b] = m.rect;
    // A frame compiled for an earlier size of the preview is dropped.
    if (r > this.preview.width || b > this.preview.height) return;
    if (!this.rect || this.rect.join() !== m.rect.join()) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, this.preview.width, this.preview.height);
      this.rect = m.rect;
    }
    ctx.putImageData(new ImageData(new Uint8ClampedArray(m.rgba), r - l, b - t), l, t);
    ctx.font = '11px sans-serif';
    ctx.textBaseline = 'bottom';
    ctx.textAlign = 'right';
    ctx.fillStyle = '#fffa00';
    ctx.fillText(m.counter, this.preview.width - 3, this.preview.height - 2);
    ctx.textAlign = 'left';
    this.counter = m.counter;
    document.body.dataset.counter = m.counter;
  },

  drawNoPicture() {
    const ctx = this.previewCtx;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, this.preview.width, this.preview.height);
    ctx.fillStyle = '#fffa00';
    ctx.font = '14px sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText('No picture', this.preview.width / 2, this.preview.height / 2);
    ctx.textAlign = 'left';
    document.body.dataset.counter = '';
  },

  // The painting joins the museum as the user's own, and when it paints the
  // show shows it. The file is kept only when the browser stores it too:
  // where it refuses (its storage full), the file is put back as it was,
  // the list stays as it was and the status says so.
  save() {
    const path = api.user_script_path();
    const text = this.cm.getValue();
    if (!path) { status('Not saved: this page has no place for your painting.', true); return; }
    this.textDigest();
    if (this.problem) { status('Not saved: ' + this.problem.charAt(0).toLowerCase() + this.problem.slice(1) + '.', true); return; }
    const name = path.slice(path.lastIndexOf('/') + 1);
    const before = this.savedText();
    if (before !== text) {
      try { M.FS.writeFile(path, text); } catch (e) { status("Not saved: the painting's file could not be written.", true); return; }
      if (persist().includes(name)) {
        const stored = TilbexStorage.stored(name);
        try { if (stored) M.FS.writeFile(path, stored); else M.FS.unlink(path); } catch (e) { /* as it was */ }
        status("Not saved: this browser's storage for the page is full. Your script is still here: " +
               'share it as a file or a link to keep it.', true);
        return;
      }
      api.museum_release();
    }
    TilbexDraft.schedule(() => this.cm.getValue());
    TilbexDraft.flush();
    // The number of the painting the saved text compiles to, now or when
    // the preview has compiled it.
    if (this.compiledNumber()) this.chooseCompiled();
    else { this.chooseDigest = this.textDigest(); this.compileNow(); }
    list.build();
    status(this.nul ? 'Saved; the museum reads it up to the NUL byte in line ' + this.nul + '.' : 'Saved');
  },
};

// --- Sharing ---

const share = {
  // The one-file player with the script put in, and this page's address
  // for its "Open in the editor".
  async file(script) {
    let page;
    try {
      const response = await fetch('player.html');
      if (!response.ok) throw new Error(String(response.status));
      page = await response.text();
    } catch (e) { status('Not shared: the player page could not be fetched.', true); return; }
    const literal = (text) => JSON.stringify(text).replace(/</g, '\\u003c');
    const html = page.replace('/*TILBEX-SCRIPT*/""', () => literal(script))
      .replace('/*TILBEX-EDITOR*/""', () => literal(location.href.split('#')[0]));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([html], { type: 'text/html' }));
    link.download = 'painting.html';
    document.body.appendChild(link);
    link.click();
    link.remove();
    status('Saved as painting.html in your downloads');
  },

  address(script) {
    const bytes = new TextEncoder().encode(script);
    let binary = '';
    for (let i = 0; i < bytes.length; i += 8192) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    const encoded = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    return location.href.split('#')[0] + '#script=' + encoded;
  },

  link(script) {
    const url = this.address(script);
    const field = document.getElementById('share-link');
    field.value = url;
    field.hidden = false;
    field.select();
    const copied = navigator.clipboard ? navigator.clipboard.writeText(url) : Promise.reject(new Error('none'));
    copied.then(() => status('Link copied'),
                () => status('The link is in the field under the buttons: copy it from there.'));
  },

  // The painting of the address's link: {text}, {error} when the link is
  // cut or changed (not base64url, or not UTF-8 text), null without one.
  fromLocation() {
    const match = /[#&]script=([^&]*)/.exec(location.hash);
    if (!match) return null;
    const encoded = match[1];
    if (!/^[A-Za-z0-9_-]*$/.test(encoded) || encoded.length % 4 === 1) return { error: 'it is not a painting\'s link' };
    try {
      const binary = atob(encoded.replace(/-/g, '+').replace(/_/g, '/'));
      const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
      return { text: new TextDecoder('utf-8', { fatal: true }).decode(bytes) };
    } catch (e) { return { error: 'it is cut or changed' }; }
  },

  // The address without its link, so that a reload opens the draft.
  cleanAddress() {
    try { history.replaceState(null, '', location.pathname + location.search); } catch (e) { /* kept */ }
  },
};

// --- Modes and start ---

function showMode(editing) {
  document.getElementById('museum-view').hidden = editing;
  document.getElementById('editor-view').hidden = !editing;
  document.getElementById('museum-button').setAttribute('aria-pressed', String(!editing));
  document.getElementById('create-button').setAttribute('aria-pressed', String(editing));
  if (editing) {
    show.stop(); list.hide(); editor.cm.refresh(); editor.fit();
    editor.post({ type: editor.playing ? 'play' : 'stop' });
  } else { editor.post({ type: 'stop' }); show.fit(true); }
}

// For tests and the curious: frame N of a painting as tilbex render writes it.
function renderFrame(source, seed, width, height, frame) {
  if (!api.render(String(source), seed >>> 0, width, height, frame)) return api.answer();
  show.stop();
  show.canvas.width = width;
  show.canvas.height = height;
  putRgba(show.ctx, api.render_rgba(), width, height, 0, 0, width, height);
  return '';
}

TilbexModule().then((module) => {
  M = module;
  bind();
  HOME = api.home();
  TilbexStorage.restore(M.FS, HOME);
  show.init();
  list.init();
  list.build();
  editor.init();
  const fromLink = editor.load(share.fromLocation());
  document.getElementById('museum-button').onclick = () => {
    if (!document.getElementById('editor-view').hidden) editor.leave();
    showMode(false);
  };
  document.getElementById('create-button').onclick = () => showMode(true);
  // A link pasted into the address of the open page.
  window.addEventListener('hashchange', () => { if (editor.openLink(share.fromLocation())) showMode(true); });
  window.tilbex = { M, api, show, list, editor, share, renderFrame, persist };
  showMode(fromLink);
  document.body.dataset.ready = '1';
});
