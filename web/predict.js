// predict.js: Predict first, a switch in each reader's section: its step view hides what each
// read did until the learner has said where the stream will stand after it (a click on the
// file's bytes or its end mark, or the position typed) and which state bits will be set (the
// lamps, toggled); Show the read then shows the read and marks apart what was right and what
// not, and a score per reader counts both, until the files change

// The state bits a guess sets; good is set exactly when none of them is
const GUESS_BITS = ['eof', 'fail', 'bad'];

// makePredictions: the Predict first switch in each reader's section, beside its Step through
// button, and the part of its step view that takes the guesses and keeps the score
function makePredictions() {
  stepViews.forEach(makePrediction);
}

// makePrediction: Predict first for one step view; each read's guess is kept by its index
// ({ at: a byte offset or null, bits: { eof, fail, bad } or null, shown }) until the files change
function makePrediction(view) {
  const id = `predict-${view.part.name}`;
  const p = {
    on: false, guesses: new Map(), files: null, opening: null,
    box: element('input', { type: 'checkbox', id: `${id}-on` }),
    panel: element('div', { class: 'predict', hidden: '' }),
    ask: element('p', { class: 'predict-ask', 'aria-live': 'polite' }),
    field: element('input', { type: 'number', id: `${id}-at`, min: '0', class: 'predict-at', autocomplete: 'off' }),
    reveal: element('button', { type: 'button', disabled: '' }, 'Show the read'),
    score: element('p', { class: 'predict-score', 'aria-live': 'polite' }),
    bar: element('span', { class: 'guess-cursor', 'aria-hidden': 'true' }),
  };
  view.predict = p;
  view.opener.parentElement.append(' ', element('label', { class: 'switch predict-switch', for: p.box.id }, p.box, ' Predict first'));
  p.panel.append(p.ask,
    element('p', { class: 'predict-guess' }, element('label', { for: p.field.id }, 'Your guess of the position'), ' ', p.field,
      ' ', p.reveal),
    p.score);
  view.says.before(p.panel);
  showScore(view);

  p.box.addEventListener('change', () => {
    setPredicting(view, p.box.checked);
    keep(snapshot());  // the link to the files says which section predicts
  });
  p.field.addEventListener('input', () => guessTyped(view));
  p.field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      showRead(view);
    }
  });
  p.reveal.addEventListener('click', () => showRead(view));
  view.hooks.show = showPrediction;
  view.hooks.byte = guessByte;
  view.hooks.lamp = guessLamp;
  view.hooks.run = predictionsOfRun;
}

// setPredicting: Predict first on or off in a section, the read on screen shown as it says
function setPredicting(view, on) {
  const p = view.predict;
  p.on = on;
  p.box.checked = on;
  p.panel.hidden = !on;
  if (!view.region.hidden && view.reads.length > 0)
    stepTo(view, view.at);
}

// predictFrom: a link's predict=READER: that section predicts, its score starts again, and its
// step view opens at read k (from 0; the reads before it shown as past, not scored) as soon as
// the run's steps are there; what that did, in words
function predictFrom(reader, k) {
  const view = stepViewOf(reader);
  view.predict.files = null;
  view.predict.opening = k;
  setPredicting(view, true);
  moved(view);
  return k === 0 ? `${reader} is in Predict first, its step view at the first read.` :
    `${reader} is in Predict first, its step view at read ${k + 1}, the reads before it shown, not scored.`;
}

// predicting: the first reader in Predict first, which a link to the files names; null when none
function predicting() {
  const view = stepViews.find((v) => v.predict.on);
  return view ? view.part.name : null;
}

// predictionsOfRun: the steps of a new run are on screen: on other files than the guesses were
// made on, the guesses and the score start again; a view that a link put in Predict first opens
function predictionsOfRun(view) {
  const p = view.predict;
  if (!p.files || !sameFiles(p.files, runSteps.files)) {
    p.files = runSteps.files;
    p.guesses.clear();
    showScore(view);
    if (!view.region.hidden && view.reads.length > 0)
      stepTo(view, view.at);
  }
  if (p.opening !== null && view.reached)
    startAt(view);
}

// startAt: a view that a link put in Predict first opens at the read it names, the reads
// before it shown as past; where the run makes fewer reads, at the first, with a notice that
// does not give their number away
function startAt(view) {
  const p = view.predict;
  const asked = p.opening;
  const k = asked < parsedSteps(view.part.name, view.run()).length ? asked : 0;
  p.opening = null;
  for (let r = 0; r < k; ++r)
    p.guesses.set(r, { at: null, bits: null, shown: true, past: true });
  openSteps(view, k);
  if (k !== asked)
    say(linkNoticeOf(view), `The link asks to start at read ${asked + 1}, which this run does not reach, so the reads start at read 1.`);
}

// guessOf: the guess for read k, made empty when there is none yet
function guessOf(view, k) {
  const p = view.predict;
  if (!p.guesses.has(k))
    p.guesses.set(k, { at: null, bits: null, shown: false });
  return p.guesses.get(k);
}

// openGuess: the guess for the read on screen while it can still change, else null
function openGuess(view) {
  if (!view.predict.on || view.reads.length === 0)
    return null;
  const guess = guessOf(view, view.at);
  return guess.shown ? null : guess;
}

// guessByte: a click on the file's bytes marks the byte clicked as where the stream will stand
// (the end mark: the end of the file); taken only while the read's outcome is hidden
function guessByte(view, at, event) {
  const guess = openGuess(view);
  if (!guess)
    return false;
  const piece = event && event.target.closest('[data-at]');
  guess.at = at < view.bytes.length && piece ? byteUnder(view, piece, event.clientX, event.clientY) : at;
  stepTo(view, view.at);
  return true;
}

// guessTyped: the position typed into the field, when it is one of the file's
function guessTyped(view) {
  const guess = openGuess(view);
  if (!guess)
    return;
  const typed = view.predict.field.value.trim();
  const at = typed === '' ? NaN : Number(typed);
  guess.at = Number.isInteger(at) && at >= 0 && at <= view.bytes.length ? at : null;
  stepTo(view, view.at);
}

// guessLamp: a lamp toggled: good sets none of the other bits; eof, fail and bad each turn on
// and off, and good follows them
function guessLamp(view, bit) {
  const guess = openGuess(view);
  if (!guess)
    return;
  const bits = guess.bits || { eof: false, fail: false, bad: false };
  if (bit === 'good')
    GUESS_BITS.forEach((b) => { bits[b] = false; });
  else
    bits[bit] = guess.bits ? !bits[bit] : true;
  guess.bits = bits;
  stepTo(view, view.at);
}

// showRead: the read on screen shown, once position and state are guessed, and the guess scored
function showRead(view) {
  const guess = openGuess(view);
  if (!guess || guess.at === null || guess.bits === null)
    return;
  const step = view.reads[view.at];
  guess.shown = true;
  guess.position = guess.at === step.to;
  guess.state = GUESS_BITS.every((b) => guess.bits[b] === step[b]);
  stepTo(view, view.at);
  showScore(view);
  view.region.focus();  // the button is off now; ← and → go on from the view
}

// showPrediction: stepTo's hook: with Predict first, the guess on screen (the bar where it
// puts the stream, the lamps it lights) and the outcome hidden (false) until the read is
// shown; once shown, the read with each lamp and the position marked right or wrong
function showPrediction(view, step) {
  const p = view.predict;
  removeBar(p);
  view.lamps.forEach((lamp) => lamp.classList.remove('guess-right', 'guess-wrong'));
  p.panel.hidden = !p.on;
  view.region.classList.toggle('predicting', p.on);
  if (!p.on)
    return true;
  const guess = guessOf(view, step.index);
  placeBar(view, guess.at);
  p.field.max = String(view.bytes.length);
  if (document.activeElement !== p.field)
    p.field.value = guess.at === null ? '' : String(guess.at);
  p.field.readOnly = guess.shown;
  p.reveal.disabled = guess.shown || guess.at === null || guess.bits === null;
  p.ask.textContent = '';
  p.bar.classList.remove('right', 'wrong');
  if (guess.past) {
    p.ask.textContent = 'This read comes before the one the link starts at: it is shown as it went, and not scored.';
    return true;
  }
  if (!guess.shown) {
    STATE_BITS.forEach((bit, b) => view.lamps[b].setAttribute('aria-pressed', String(guess.bits !== null && bitOf(guess.bits, bit))));
    p.ask.textContent = askFor(view, guess);
    return false;
  }
  p.bar.classList.add(guess.position ? 'right' : 'wrong');
  STATE_BITS.forEach((bit, b) => view.lamps[b].classList.add(bitOf(guess.bits, bit) === step[bit] ? 'guess-right' : 'guess-wrong'));
  p.ask.append(verdict(guess.position, guess.position ? `Position right: byte ${step.to}.` :
    `Position wrong: you said byte ${guess.at}; the stream stands at byte ${step.to}.`), ' ',
  verdict(guess.state, guess.state ? `State right: ${bitsWords(step)}.` :
    `State wrong: you said ${bitsWords(guess.bits)}; it is ${bitsWords(step)}.`));
  return true;
}

// verdict: a sentence marked right or wrong
function verdict(right, text) {
  return element('span', { class: right ? 'verdict right' : 'verdict wrong' }, text);
}

// bitOf: one state bit of a guess; good when none of the others is set
function bitOf(bits, bit) {
  return bit === 'good' ? !GUESS_BITS.some((b) => bits[b]) : bits[bit];
}

// bitsWords: the bits set, in words: "good", "eof", "eof and fail"
function bitsWords(bits) {
  const on = GUESS_BITS.filter((b) => bits[b]);
  return on.length === 0 ? 'good' : on.join(' and ');
}

// askFor: what the learner is asked for the read on screen, and what they have said so far
function askFor(view, guess) {
  const where = guess.at === null ? null :
    guess.at === view.bytes.length ? 'at the end of the file' : `before byte ${guess.at}`;
  if (where === null && guess.bits === null)
    return 'Before you see it: where will the stream stand after this read? Click the byte it will stand before ' +
      `(or the end mark after the last byte), or type its position, 0 to ${view.bytes.length}; then light the lamps ` +
      'of its state after the read, and Show the read.';
  if (where === null)
    return `Your guess: ${bitsWords(guess.bits)}. Now mark where the stream will stand: click a byte or the end mark, ` +
      `or type its position, 0 to ${view.bytes.length}.`;
  if (guess.bits === null)
    return `Your guess: the stream stands ${where}. Now light the lamps of its state after the read (good, or the bits it sets).`;
  return `Your guess: the stream stands ${where}, ${bitsWords(guess.bits)}. Show the read when you are ready.`;
}

// showScore: the score of the reads shown so far
function showScore(view) {
  const shown = [...view.predict.guesses.values()].filter((g) => g.shown && !g.past);
  const n = shown.length;
  view.predict.score.textContent = `Score: position right ${shown.filter((g) => g.position).length} of ${n}, ` +
    `state right ${shown.filter((g) => g.state).length} of ${n}`;
}

// --- The guessed position in the file's bytes ---------------------------------------------------

// placeBar: the guess's bar before byte at of the file, where that byte is on screen (the end of
// the file: before the end mark)
function placeBar(view, at) {
  const bar = view.predict.bar;
  if (at === null || !view.window || at < view.window.from || at > view.window.to)
    return;
  if (at === view.bytes.length) {
    if (view.end)
      view.end.before(bar);
    return;
  }
  const k = lowerBound(view.pieceStarts, at + 1) - 1;
  if (k < 0 || at >= view.window.to)
    return;
  const piece = view.pieces[k];
  const start = view.pieceStarts[k];
  if (at === start) {
    piece.before(bar);
    return;
  }
  let chars = 0;
  let byte = start;
  for (const unit of unitsOf(view, piece)) {
    if (byte + unit.bytes > at)
      break;
    byte += unit.bytes;
    chars += unit.chars;
  }
  const walker = document.createTreeWalker(piece, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (chars < node.data.length) {
      if (chars === 0 && node.parentElement !== piece)
        node.parentElement.before(bar);  // before a marked byte's element, and its mark
      else
        node.splitText(chars).before(bar);
      return;
    }
    chars -= node.data.length;
  }
}

// removeBar: the guess's bar off the screen, the text it split joined again
function removeBar(p) {
  const parent = p.bar.parentNode;
  if (!parent)
    return;
  p.bar.remove();
  parent.normalize();
}

// unitsOf: each character of a piece of the file's bytes as it is on screen: its length in the
// text (a character beyond U+FFFF takes 2) and its bytes (a sequence that is not UTF-8 is one
// U+FFFD)
function unitsOf(view, piece) {
  const from = Number(piece.dataset.at);
  const to = view.cuts[lowerBound(view.cuts, from) + 1];
  const units = [];
  for (const part of utf8Pieces(view.bytes.subarray(from, to))) {
    if (part.bad)
      units.push({ chars: 1, bytes: part.bad.length });
    else
      for (const c of part.text)
        units.push({ chars: c.length, bytes: utf8.encode(c).length });
  }
  return units;
}

// byteUnder: the byte of the file whose character on screen, in piece, holds the point x, y;
// a marked whitespace byte by the whole of its mark.  The piece's first byte when none does.
function byteUnder(view, piece, x, y) {
  const nodes = [];
  const walker = document.createTreeWalker(piece, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode())
    nodes.push(node);
  const range = document.createRange();
  let byte = Number(piece.dataset.at);
  let n = 0;
  let offset = 0;
  for (const unit of unitsOf(view, piece)) {
    while (n < nodes.length && offset >= nodes[n].data.length) {
      ++n;
      offset = 0;
    }
    if (n === nodes.length)
      break;
    const node = nodes[n];
    const marked = node.parentElement !== piece && node.parentElement.matches('.ws:not(.sp)');
    range.setStart(node, offset);
    range.setEnd(node, offset + unit.chars);
    const box = (marked ? node.parentElement : range).getBoundingClientRect();
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
      return byte;
    offset += unit.chars;
    byte += unit.bytes;
  }
  return Number(piece.dataset.at);
}
