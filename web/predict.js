// predict.js: Predict first, a switch in each reader's section: its step view hides what each
// read did until the learner has said where the stream will stand after it (a click on the
// file's bytes or its end mark, or the position typed) and which state bits will be set (the
// lamps, toggled); Show the read then shows the read and marks apart what was right and what
// not, and a score per reader counts both, until the files change.  Until the learner has
// shown the last read or pressed Show the output, nothing else on the page tells what the reads
// do: the reader's part of the transcript, its notes, the number of reads and what later reads
// store stay out of the page, and so do a chosen mistake's, whose reads are predicted apart.
// It hooks into the step views (stepview.js), stands for the parts it holds back in the
// transcript (transcript.js), and what it does on a link's predict=READER (readlinks.js).

import { element } from './dom.js';
import { snapshot } from './editors.js';
import { sameFiles } from './files.js';
import { addLinkState } from './links.js';
import { say } from './notices.js';
import { parts } from './parts.js';
import { STATE_BITS } from './readmodel.js';
import { keep } from './saving.js';
import {
  addAboveRead, addBesideOpener, fileLength, focusView, hookInto, isOpen, lampOf, markView, noticeOf, openSteps,
  placeMark, reached, readsInRun, runFiles, shownStep, stepTo, stepViewOf, viewName,
} from './stepview.js';
import { onLanguage, text } from './text.js';
import { holdPartsBy, show, shownRun } from './transcript.js';
import { names } from './words.js';

// The state bits a guess sets; good is set exactly when none of them is
const GUESS_BITS = ['eof', 'fail', 'bad'];

// Predict first of each step view, by the view: the readers' in the order of the sections, then
// the mistakes' as they are made
const predictions = new Map();

// What else follows what Predict first holds back (the mistakes), each called when that changes
const holdingFollowers = [];

// predictionOf: Predict first of a step view
function predictionOf(view) {
  return predictions.get(view);
}

// isPredicting: whether a step view is in Predict first
export function isPredicting(view) {
  return predictionOf(view).on;
}

// makePredictions: the Predict first switch in each reader's section, beside its Step through
// button, and the part of its step view that takes the guesses and keeps the score; what stands
// in the transcript for a part held back; and what a link takes of it, for its Undo
export function makePredictions() {
  for (const part of parts.filter((p) => p.card.file))
    makePrediction(stepViewOf(part.name));
  holdPartsBy((name, onFiles) => (heldBack(name, onFiles) ? heldChunks(name) : null));
  for (const [view, p] of predictions)
    if (!p.owner)
      addLinkState(() => predictionState(view));
  onLanguage(() => [...predictions.keys()].forEach(showScore));  // the rest is the step views'
}

// predictionState: a section's Predict first as a link may change it (its switch, guesses and
// score, and the read a link opens it at), and how to put it back
function predictionState(view) {
  const p = predictionOf(view);
  const { on, files: onFiles, opening, revealed } = p;
  const guesses = structuredClone(p.guesses);
  return {
    values: [on, onFiles, opening, revealed],
    restore: () => {
      Object.assign(p, { guesses: structuredClone(guesses), files: onFiles, opening, revealed });
      p.followers.forEach((follower) => { predictionOf(follower).opening = null; });
      setPredicting(view, on);
    },
  };
}

// followHolding: fn called whenever what Predict first holds back may have changed
export function followHolding(fn) {
  holdingFollowers.push(fn);
}

// showAgain: the read on screen shown again, where the view is open and holds reads
function showAgain(view) {
  const step = shownStep(view);
  if (isOpen(view) && step)
    stepTo(view, step.index);
}

// makePrediction: Predict first for one step view; each read's guess is kept by its index
// ({ at: a byte offset or null, bits: { eof, fail, bad } or null, shown }) until the files change.
// A mistake's view follows its reader's switch (owner) and keeps guesses and a score of its own.
export function makePrediction(view, owner = null) {
  const name = viewName(view);
  const id = `predict-${name}`;
  const p = {
    reader: name, on: false, guesses: new Map(), files: null, opening: null, revealed: false, followers: [], owner,
    box: owner ? null : element('input', { type: 'checkbox', id: `${id}-on` }),
    output: element('button', { type: 'button', class: 'predict-output', hidden: '' },
      owner ? () => text('predict.showOutputOf', { name }) : () => text('predict.showOutput')),
    panel: element('div', { class: 'predict', hidden: '' }),
    ask: element('p', { class: 'predict-ask', 'aria-live': 'polite' }),
    field: element('input', { type: 'number', id: `${id}-at`, min: '0', class: 'predict-at', autocomplete: 'off' }),
    reveal: element('button', { type: 'button', disabled: '' }, () => text('predict.showRead')),
    score: element('p', { class: 'predict-score', 'aria-live': 'polite' }),
    bar: element('span', { class: 'guess-cursor', 'aria-hidden': 'true' }),
  };
  predictions.set(view, p);
  if (owner)
    predictionOf(owner).followers.push(view);
  else
    addBesideOpener(view, ' ', element('label', { class: 'switch predict-switch', for: p.box.id }, p.box, ' ', () => text('predict.switch')));
  addBesideOpener(view, ' ', p.output);
  p.panel.append(p.ask,
    element('p', { class: 'predict-guess' }, element('label', { for: p.field.id }, () => text('predict.guessLabel')), ' ', p.field,
      ' ', p.reveal, element('span', { class: 'predict-keys' }, ' ', () => text('predict.keys'))),
    p.score);
  addAboveRead(view, p.panel);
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
  hookInto(view, {
    held: readsHeld,
    hides: (v, step) => predictionOf(v).on && !guessOf(v, step.index).shown,
    show: showPrediction,
    byte: guessByte,
    lamp: guessLamp,
    run: predictionsOfRun,
  });
  if (owner)
    setPredicting(view, predictionOf(owner).on);
}

// setPredicting: Predict first on or off in a section (and in its mistakes' views), the read on
// screen and what the section holds back shown as it says; the lamps take Tab only while on
function setPredicting(view, on) {
  const p = predictionOf(view);
  p.on = on;
  if (p.box)
    p.box.checked = on;
  p.panel.hidden = !on;
  p.output.hidden = !on;
  for (const bit of STATE_BITS)
    if (on)
      lampOf(view, bit).removeAttribute('tabindex');
    else
      lampOf(view, bit).setAttribute('tabindex', '-1');
  showAgain(view);
  p.followers.forEach((follower) => setPredicting(follower, on));
  showHeld();
}

// predictFrom: a link's predict=READER: that section predicts, its score starts again, and its
// step view opens at read k (from 0; the reads before it shown as past, not scored) as soon as
// the run's steps are there (a mistake's view at its first read, once its run is there); what
// that did, as a function that says it in words
export function predictFrom(reader, k) {
  const view = stepViewOf(reader);
  for (const v of [view, ...predictionOf(view).followers]) {
    predictionOf(v).files = null;
    predictionOf(v).opening = v === view ? k : 0;
  }
  setPredicting(view, true);
  return () => (k === 0 ? text('predict.linkedFirst', { reader }) : text('predict.linkedAt', { reader, k: String(k + 1) }));
}

// openingAt: the read (from 0) that a link opens a view in Predict first at once the run's steps
// are there; null when it waits for none
export function openingAt(view) {
  return predictionOf(view).opening;
}

// predicting: the first reader in Predict first, which a link to the files names; null when none
export function predicting() {
  const p = [...predictions.values()].find((q) => !q.owner && q.on);
  return p ? p.reader : null;
}

// predictionsOfRun: the steps of a new run are on screen: on other files than the guesses were
// made on, the guesses and the score start again; a view that a link put in Predict first opens
// (the focus left in the reader's view when it is a mistake's)
function predictionsOfRun(view, onFiles) {
  const p = predictionOf(view);
  if (!p.files || !sameFiles(p.files, onFiles)) {
    p.files = onFiles;
    p.guesses.clear();
    p.revealed = false;
    showScore(view);
    showAgain(view);
  }
  if (p.opening !== null && reached(view))
    startAt(view);
  showHeld();
}

// readsShown: how many reads from the first have been shown, one after the other
function readsShown(view) {
  const guesses = predictionOf(view).guesses;
  let k = 0;
  while (guesses.has(k) && guesses.get(k).shown)
    ++k;
  return k;
}

// outcomeHeld: whether Predict first holds back what the reads of a view did on files (by
// default those of its run): while on, until its last read is shown or Show the output pressed
export function outcomeHeld(view, onFiles = runFiles(view)) {
  const p = predictionOf(view);
  if (!p.on)
    return false;
  const shownFiles = runFiles(view);
  const same = (a, b) => a === b || sameFiles(a, b);
  if (!onFiles || !shownFiles || !p.files || !same(p.files, onFiles) || !same(shownFiles, onFiles))
    return true;
  return !p.revealed && readsShown(view) < readsInRun(view);
}

// readsHeld: stepTo's hook: while the outcome is held back, the reads shown so far, which the
// view steps within (up to the first not yet shown); null once nothing is held back
function readsHeld(view) {
  return outcomeHeld(view) ? readsShown(view) : null;
}

// heldBack: whether the part of a run on files that a reader (or main) wrote is held back
export function heldBack(name, onFiles) {
  const view = stepViewOf(name);
  return Boolean(view) && outcomeHeld(view, onFiles);
}

// heldChunks: what stands in the place of a part that is held back: one line that says so, and
// which button shows it
export function heldChunks(name, button = text('predict.showOutput')) {
  return [{ err: false, held: true, text: `${text('predict.held', { name, button })}\n` }];
}

// showHeld: what Predict first holds back, as each view now says: the transcript and the
// sections shown again where that changed, the chosen mistakes too, and each Show the output
// enabled while it has something to show
function showHeld() {
  const shown = shownRun();
  if (shown && parts.some((part) => Boolean(part.held) !== heldBack(part.name, shown.files)))
    show(shown);
  holdingFollowers.forEach((fn) => fn());
  for (const [view, p] of predictions)
    p.output.disabled = !outcomeHeld(view);
}

// showOutput: Show the output: what the view's reads did is no longer held back; its reads can
// still be predicted and scored
function showOutput(view) {
  predictionOf(view).revealed = true;
  showHeld();
  showAgain(view);
}

// startAt: a view that a link put in Predict first opens at the read it names, the reads
// before it shown as past; where the run makes fewer reads, at the first, with a notice that
// does not give their number away
function startAt(view) {
  const p = predictionOf(view);
  const asked = p.opening;
  const k = asked < readsInRun(view) ? asked : 0;
  p.opening = null;
  for (let r = 0; r < k; ++r)
    p.guesses.set(r, { at: null, bits: null, shown: true, past: true });
  openSteps(view, k, !p.owner);
  if (k !== asked)
    say(noticeOf(view), () => text('predict.notReached', { k: String(asked + 1) }));
}

// guessOf: the guess for read k, made empty when there is none yet
function guessOf(view, k) {
  const p = predictionOf(view);
  if (!p.guesses.has(k))
    p.guesses.set(k, { at: null, bits: null, shown: false });
  return p.guesses.get(k);
}

// openGuess: the guess for the read on screen while it can still change, else null
function openGuess(view) {
  const step = shownStep(view);
  if (!predictionOf(view).on || !step)
    return null;
  const guess = guessOf(view, step.index);
  return guess.shown ? null : guess;
}

// guessByte: a click on the file's bytes marks the byte clicked as where the stream will stand
// (the end mark: the end of the file); taken only while the read's outcome is hidden
function guessByte(view, at) {
  const guess = openGuess(view);
  if (!guess)
    return false;
  guess.at = at;
  stepTo(view, shownStep(view).index);
  return true;
}

// guessTyped: the position typed into the field, when it is one of the file's
function guessTyped(view) {
  const guess = openGuess(view);
  if (!guess)
    return;
  const typed = predictionOf(view).field.value.trim();
  const at = typed === '' ? NaN : Number(typed);
  guess.at = Number.isInteger(at) && at >= 0 && at <= fileLength(view) ? at : null;
  stepTo(view, shownStep(view).index);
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
  stepTo(view, shownStep(view).index);
}

// enterInField: Enter in the position's field: the read shown once position and lamps are
// guessed (else what is missing asked for), and on a read already shown the next read; the
// focus stays in the field
function enterInField(view) {
  const guess = openGuess(view);
  const step = shownStep(view);
  if (!guess && step)
    stepTo(view, step.index + 1);
  else if (!guess)
    return;
  else if (guess.at === null || guess.bits === null)
    predictionOf(view).ask.textContent = guess.at === null ?
      text('predict.notYetPosition', { length: String(fileLength(view)) }) : text('predict.notYetState');
  else
    showRead(view, true);
}

// showRead: the read on screen shown, once position and state are guessed, and the guess
// scored; the focus stays in the field it came from, else goes to the view for ← and →
function showRead(view, inField) {
  const guess = openGuess(view);
  if (!guess || guess.at === null || guess.bits === null)
    return;
  const step = shownStep(view);
  guess.shown = true;
  guess.position = guess.at === step.to;
  guess.state = GUESS_BITS.every((b) => guess.bits[b] === step[b]);
  showHeld();  // the last read shown: the section's output, before the view reads its messages from it
  stepTo(view, step.index);
  showScore(view);
  if (!inField)
    focusView(view);  // the button is off now; ← and → go on from the view
}

// showPrediction: stepTo's hook: with Predict first, the guess on screen (the bar where it
// puts the stream, the lamps it lights) until the read is shown; once shown, the read with each
// lamp and the position marked right or wrong
function showPrediction(view, step) {
  const p = predictionOf(view);
  removeBar(p);
  STATE_BITS.forEach((bit) => lampOf(view, bit).classList.remove('guess-right', 'guess-wrong'));
  p.panel.hidden = !p.on;
  markView(view, 'predicting', p.on);
  if (!p.on)
    return;
  const guess = guessOf(view, step.index);
  placeMark(view, guess.at, p.bar);
  p.field.max = String(fileLength(view));
  if (document.activeElement !== p.field || p.fieldRead !== step.index)
    p.field.value = guess.at === null ? '' : String(guess.at);
  p.fieldRead = step.index;
  p.field.readOnly = guess.shown;
  p.reveal.disabled = guess.shown || guess.at === null || guess.bits === null;
  p.ask.textContent = '';
  p.bar.classList.remove('right', 'wrong');
  if (guess.past) {
    p.ask.textContent = text('predict.past');
    return;
  }
  if (!guess.shown) {
    STATE_BITS.forEach((bit) => lampOf(view, bit).setAttribute('aria-pressed', String(guess.bits !== null && bitOf(guess.bits, bit))));
    p.ask.textContent = askFor(view, guess);
    return;
  }
  p.bar.classList.add(guess.position ? 'right' : 'wrong');
  STATE_BITS.forEach((bit) => lampOf(view, bit).classList.add(bitOf(guess.bits, bit) === step[bit] ? 'guess-right' : 'guess-wrong'));
  p.ask.append(verdict(guess.position, guess.position ? text('predict.positionRight', { at: String(step.to) }) :
    text('predict.positionWrong', { guess: String(guess.at), at: String(step.to) })), ' ',
  verdict(guess.state, guess.state ? text('predict.stateRight', { bits: bitsWords(step) }) :
    text('predict.stateWrong', { guess: bitsWords(guess.bits), bits: bitsWords(step) })));
}

// verdict: a sentence marked right or wrong
function verdict(right, sentence) {
  return element('span', { class: right ? 'verdict right' : 'verdict wrong' }, sentence);
}

// bitOf: one state bit of a guess; good when none of the others is set
function bitOf(bits, bit) {
  return bit === 'good' ? !GUESS_BITS.some((b) => bits[b]) : bits[bit];
}

// bitsWords: the bits set, in words: "good", "eof", "eof and fail"
function bitsWords(bits) {
  const on = GUESS_BITS.filter((b) => bits[b]);
  return on.length === 0 ? 'good' : names(on);
}

// askFor: what the learner is asked for the read on screen, and what they have said so far
function askFor(view, guess) {
  const length = String(fileLength(view));
  const where = guess.at === null ? null :
    guess.at === fileLength(view) ? text('predict.atEnd') : text('predict.beforeByte', { at: String(guess.at) });
  if (where === null && guess.bits === null)
    return text('predict.ask', { length });
  if (where === null)
    return text('predict.askPosition', { bits: bitsWords(guess.bits), length });
  if (guess.bits === null)
    return text('predict.askState', { where });
  return text('predict.askShow', { where, bits: bitsWords(guess.bits) });
}

// showScore: the score of the reads shown so far
function showScore(view) {
  const p = predictionOf(view);
  const shown = [...p.guesses.values()].filter((g) => g.shown && !g.past);
  const n = shown.length;
  p.score.textContent = text('predict.score', { positions: String(shown.filter((g) => g.position).length),
    states: String(shown.filter((g) => g.state).length), n: String(n) });
}

// removeBar: the guess's bar off the screen, the text it split joined again
function removeBar(p) {
  const parent = p.bar.parentNode;
  if (!parent)
    return;
  p.bar.remove();
  parent.normalize();
}
