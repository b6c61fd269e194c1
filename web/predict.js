// predict.js: Predict first, a switch in each reader's section: its step view hides what each
// read did until the learner has said where the stream will stand after it (a click on the
// file's bytes or its end mark, or the position typed) and which state bits will be set (the
// lamps, toggled); Show the read then shows the read and marks apart what was right and what
// not, and a score per reader counts both, until the files change.  Until the learner has
// shown the last read or pressed Show the output, nothing else on the page tells what the reads
// do: the reader's part of the transcript, its notes, the number of reads and what later reads
// store stay out of the page, and so do a chosen mistake's, whose reads are predicted apart.

// The state bits a guess sets; good is set exactly when none of them is
const GUESS_BITS = ['eof', 'fail', 'bad'];

// makePredictions: the Predict first switch in each reader's section, beside its Step through
// button, and the part of its step view that takes the guesses and keeps the score
function makePredictions() {
  stepViews.forEach((view) => makePrediction(view));
}

// makePrediction: Predict first for one step view; each read's guess is kept by its index
// ({ at: a byte offset or null, bits: { eof, fail, bad } or null, shown }) until the files change.
// A mistake's view follows its reader's switch (owner) and keeps guesses and a score of its own.
function makePrediction(view, owner = null) {
  const name = view.part.label || view.part.name;
  const id = `predict-${name}`;
  const p = {
    on: false, guesses: new Map(), files: null, opening: null, revealed: false, followers: [], owner,
    box: owner ? null : element('input', { type: 'checkbox', id: `${id}-on` }),
    output: element('button', { type: 'button', class: 'predict-output', hidden: '' },
      owner ? `Show the output of ${name}` : 'Show the output'),
    panel: element('div', { class: 'predict', hidden: '' }),
    ask: element('p', { class: 'predict-ask', 'aria-live': 'polite' }),
    field: element('input', { type: 'number', id: `${id}-at`, min: '0', class: 'predict-at', autocomplete: 'off' }),
    reveal: element('button', { type: 'button', disabled: '' }, 'Show the read'),
    score: element('p', { class: 'predict-score', 'aria-live': 'polite' }),
    bar: element('span', { class: 'guess-cursor', 'aria-hidden': 'true' }),
  };
  view.predict = p;
  if (owner)
    owner.predict.followers.push(view);
  else
    view.opener.parentElement.append(' ', element('label', { class: 'switch predict-switch', for: p.box.id }, p.box, ' Predict first'));
  view.opener.parentElement.append(' ', p.output);
  p.panel.append(p.ask,
    element('p', { class: 'predict-guess' }, element('label', { for: p.field.id }, 'Your guess of the position'), ' ', p.field,
      ' ', p.reveal, element('span', { class: 'predict-keys' }, ' Enter in the field shows the read; Enter again goes to the next.')),
    p.score);
  view.says.before(p.panel);
  showScore(view);

  if (p.box)
    p.box.addEventListener('change', () => {
      setPredicting(view, p.box.checked);
      keep(snapshot());  // the link to the files says which section predicts
    });
  p.output.addEventListener('click', () => showOutput(view));
  p.field.addEventListener('input', () => guessTyped(view));
  p.field.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      enterInField(view);
    }
  });
  p.reveal.addEventListener('click', () => showRead(view, false));
  view.hooks.held = readsHeld;
  view.hooks.hides = (v, step) => v.predict.on && !guessOf(v, step.index).shown;
  view.hooks.show = showPrediction;
  view.hooks.byte = guessByte;
  view.hooks.lamp = guessLamp;
  view.hooks.run = predictionsOfRun;
  if (owner)
    setPredicting(view, owner.predict.on);
}

// setPredicting: Predict first on or off in a section (and in its mistakes' views), the read on
// screen and what the section holds back shown as it says; the lamps take Tab only while on
function setPredicting(view, on) {
  const p = view.predict;
  p.on = on;
  if (p.box)
    p.box.checked = on;
  p.panel.hidden = !on;
  p.output.hidden = !on;
  for (const lamp of view.lamps)
    if (on)
      lamp.removeAttribute('tabindex');
    else
      lamp.setAttribute('tabindex', '-1');
  if (!view.region.hidden && view.reads.length > 0)
    stepTo(view, view.at);
  p.followers.forEach((follower) => setPredicting(follower, on));
  showHeld();
}

// predictFrom: a link's predict=READER: that section predicts, its score starts again, and its
// step view opens at read k (from 0; the reads before it shown as past, not scored) as soon as
// the run's steps are there (a mistake's view at its first read, once its run is there); what
// that did, in words
function predictFrom(reader, k) {
  const view = stepViewOf(reader);
  for (const v of [view, ...view.predict.followers]) {
    v.predict.files = null;
    v.predict.opening = v === view ? k : 0;
  }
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
// (the focus left in the reader's view when it is a mistake's)
function predictionsOfRun(view) {
  const p = view.predict;
  const files = view.run().files;
  if (!p.files || !sameFiles(p.files, files)) {
    p.files = files;
    p.guesses.clear();
    p.revealed = false;
    showScore(view);
    if (!view.region.hidden && view.reads.length > 0)
      stepTo(view, view.at);
  }
  if (p.opening !== null && view.reached)
    startAt(view);
  showHeld();
}

// readsShown: how many reads from the first have been shown, one after the other
function readsShown(view) {
  const guesses = view.predict.guesses;
  let k = 0;
  while (guesses.has(k) && guesses.get(k).shown)
    ++k;
  return k;
}

// outcomeHeld: whether Predict first holds back what the reads of a view did on files (by
// default those of its run): while on, until its last read is shown or Show the output pressed
function outcomeHeld(view, files = view.run() && view.run().files) {
  const p = view.predict;
  if (!p.on)
    return false;
  const steps = view.run();
  const same = (a, b) => a === b || sameFiles(a, b);
  if (!files || !steps || !p.files || !same(p.files, files) || !same(steps.files, files))
    return true;
  return !p.revealed && readsShown(view) < parsedSteps(view.part.name, steps).length;
}

// readsHeld: stepTo's hook: while the outcome is held back, the reads shown so far, which the
// view steps within (up to the first not yet shown); null once nothing is held back
function readsHeld(view) {
  return outcomeHeld(view) ? readsShown(view) : null;
}

// heldBack: whether the part of a run on files that a reader (or main) wrote is held back
function heldBack(name, files) {
  const view = stepViewOf(name);
  return Boolean(view) && outcomeHeld(view, files);
}

// heldChunks: what stands in the place of a part that is held back: one line that says so, and
// which button shows it
function heldChunks(name, button = 'Show the output') {
  return [{ err: false, held: true, text: `${name}: hidden while you predict its reads, until its last read or ${button}.\n` }];
}

// showHeld: what Predict first holds back, as each view now says: the transcript and the
// sections shown again where that changed, the chosen mistakes too, and each Show the output
// enabled while it has something to show
function showHeld() {
  if (shown && parts.some((part) => Boolean(part.held) !== heldBack(part.name, shown.files)))
    show(shown);
  showHeldMistakes();
  for (const view of stepViews.flatMap((v) => [v, ...v.predict.followers]))
    view.predict.output.disabled = !outcomeHeld(view);
}

// showOutput: Show the output: what the view's reads did is no longer held back; its reads can
// still be predicted and scored
function showOutput(view) {
  view.predict.revealed = true;
  showHeld();
  if (!view.region.hidden && view.reads.length > 0)
    stepTo(view, view.at);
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
  openSteps(view, k, !p.owner);
  if (k !== asked)
    say(linkNoticeOf(view), `The link asks to start at read ${asked + 1}, which this run does not reach, ` +
      'so the reads start at read 1.');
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

// enterInField: Enter in the position's field: the read shown once position and lamps are
// guessed (else what is missing asked for), and on a read already shown the next read; the
// focus stays in the field
function enterInField(view) {
  const guess = openGuess(view);
  if (!guess)
    stepTo(view, view.at + 1);
  else if (guess.at === null || guess.bits === null)
    view.predict.ask.textContent = guess.at === null ?
      `Not yet: type the position first, 0 to ${view.bytes.length}, or click a byte or the end mark.` :
      'Not yet: light the lamps of its state after the read first (Tab to them, Space lights one), then Enter.';
  else
    showRead(view, true);
}

// showRead: the read on screen shown, once position and state are guessed, and the guess
// scored; the focus stays in the field it came from, else goes to the view for ← and →
function showRead(view, inField) {
  const guess = openGuess(view);
  if (!guess || guess.at === null || guess.bits === null)
    return;
  const step = view.reads[view.at];
  guess.shown = true;
  guess.position = guess.at === step.to;
  guess.state = GUESS_BITS.every((b) => guess.bits[b] === step[b]);
  showHeld();  // the last read shown: the section's output, before the view reads its messages from it
  stepTo(view, view.at);
  showScore(view);
  if (!inField)
    view.region.focus();  // the button is off now; ← and → go on from the view
}

// showPrediction: stepTo's hook: with Predict first, the guess on screen (the bar where it
// puts the stream, the lamps it lights) until the read is shown; once shown, the read with each
// lamp and the position marked right or wrong
function showPrediction(view, step) {
  const p = view.predict;
  removeBar(p);
  view.lamps.forEach((lamp) => lamp.classList.remove('guess-right', 'guess-wrong'));
  p.panel.hidden = !p.on;
  view.region.classList.toggle('predicting', p.on);
  if (!p.on)
    return;
  const guess = guessOf(view, step.index);
  placeBar(view, guess.at);
  p.field.max = String(view.bytes.length);
  if (document.activeElement !== p.field || p.fieldRead !== step.index)
    p.field.value = guess.at === null ? '' : String(guess.at);
  p.fieldRead = step.index;
  p.field.readOnly = guess.shown;
  p.reveal.disabled = guess.shown || guess.at === null || guess.bits === null;
  p.ask.textContent = '';
  p.bar.classList.remove('right', 'wrong');
  if (guess.past) {
    p.ask.textContent = 'This read comes before the one the link starts at: it is shown as it went, and not scored.';
    return;
  }
  if (!guess.shown) {
    STATE_BITS.forEach((bit, b) => view.lamps[b].setAttribute('aria-pressed', String(guess.bits !== null && bitOf(guess.bits, bit))));
    p.ask.textContent = askFor(view, guess);
    return;
  }
  p.bar.classList.add(guess.position ? 'right' : 'wrong');
  STATE_BITS.forEach((bit, b) => view.lamps[b].classList.add(bitOf(guess.bits, bit) === step[bit] ? 'guess-right' : 'guess-wrong'));
  p.ask.append(verdict(guess.position, guess.position ? `Position right: byte ${step.to}.` :
    `Position wrong: you said byte ${guess.at}; the stream stands at byte ${step.to}.`), ' ',
  verdict(guess.state, guess.state ? `State right: ${bitsWords(step)}.` :
    `State wrong: you said ${bitsWords(guess.bits)}; it is ${bitsWords(step)}.`));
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
