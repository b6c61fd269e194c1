// mistakes.js: the classic mistakes, each run beside the reader it replaces, on the same files:
// in each reader's section a choice of its mistakes (none at first; one at a time on the page,
// as a link names one), and for the chosen one the two parts of the transcript side by side
// with the lines where they differ marked, the mistake's whole transcript and exit status, its
// step view and the read where the two part, the two sources side by side with the lines that
// differ marked, and two ready-made cases.
// The mistakes run after the program's own two runs, so that they never hold up its transcript.
// A link names the one chosen (mistake=NAME); Predict first holds back what it does as it holds
// back its reader's part.

import { utf8 } from './bytes.js';
import { chooseMistakesBy, loadCase } from './cases.js';
import { DATA } from './data.js';
import { element } from './dom.js';
import { addLinkExtra, addLinkState } from './links.js';
import { noticePlace } from './notices.js';
import { parts } from './parts.js';
import { followHolding, heldBack, heldChunks, isPredicting, makePrediction, outcomeHeld } from './predict.js';
import { partingOf, stepsOfRun } from './readmodel.js';
import { run, runOnce } from './run.js';
import { hasSteps, makeStepView, openSteps, parsedSteps, showRunIn, showSourceParts, stepViewOf } from './stepview.js';
import { ofLanguage, onLanguage, phrase, text } from './text.js';
import { fill, partOfRun, runChunks, shownRun } from './transcript.js';
import { counted, names } from './words.js';

// The sections' choices of mistakes, one for each reader that has any, made by makeMistakePanels
const mistakePanels = [];

// makeMistakePanels: in each reader's section that has mistakes, its choice of them, above the
// reader's source; the name mistake= of the links; and each chosen mistake shown again when what
// Predict first holds back changes
export function makeMistakePanels() {
  for (const part of parts.filter((p) => p.card.file)) {
    const own = DATA.mistakes.filter((m) => m.reader === part.name);
    if (own.length > 0)
      mistakePanels.push(makeMistakePanel(part, own));
  }
  addLinkExtra('mistake', { check: mistakeProblem, open: chooseMistake, now: chosenMistake });
  addLinkState(choiceState);
  followHolding(showHeldMistakes);
  chooseMistakesBy(chooseMistake);
  onLanguage(sayMistakesAgain);
}

// makeMistakePanel: a section's choice of its mistakes, and for each a body, hidden until it is
// chosen
function makeMistakePanel(part, mistakes) {
  const id = `mistake-${part.name}`;
  const select = element('select', { id },
    element('option', { value: '' }, () => text('mistakes.none')), ...mistakes.map((m) => element('option', { value: m.name }, m.name)));
  const said = noticePlace();
  const panel = { part, select, said, bodies: new Map(), summaries: new Map() };
  const box = element('div', { class: 'mistakes', role: 'group', 'aria-label': () => text('mistakes.groupOf', { name: part.name }) },
    element('h3', {}, () => text('mistakes.heading')),
    element('p', {}, () => text('mistakes.intro', { name: part.name })),
    element('ul', { class: 'mistake-list' }, ...mistakes.map((m) => mistakeItem(panel, m))),
    element('p', { class: 'mistake-choice' }, element('label', { for: id }, () => text('mistakes.choice')), ' ', select),
    said);
  for (const mistake of mistakes) {
    const body = makeMistakeBody(panel, mistake);
    panel.bodies.set(mistake.name, body);
    box.append(body.element);
  }
  select.addEventListener('change', () => {
    // one mistake at a time, the one a link names
    for (const other of mistakePanels.filter((p) => p !== panel && p.select.value !== '')) {
      other.select.value = '';
      showChoice(other);
    }
    showChoice(panel);
    run();
  });
  part.source.before(box);
  return panel;
}

// mistakeItem: a mistake named in its section's list, with what its code does wrong (in
// panel.summaries, which Predict first may hold back) and a button that chooses it
function mistakeItem(panel, mistake) {
  const choose = element('button', { type: 'button' }, () => text('mistakes.run', { name: mistake.name }));
  choose.addEventListener('click', () => {
    panel.select.value = mistake.name;
    panel.select.dispatchEvent(new Event('change'));
  });
  const summary = element('span', { class: 'mistake-summary' }, ofLanguage(mistake.summary));
  panel.summaries.set(mistake.name, summary);
  return element('li', {}, element('code', {}, mistake.name), ': ', summary, '. ', choose);
}

// aboutBlocks: what a mistake's comment says, its paragraphs as text and its code as code
function aboutBlocks(mistake) {
  return ofLanguage(mistake.about).map((block, k) => (block.code !== undefined
    ? element('pre', { class: 'mistake-code' }, element('code', {}, block.code))
    : element('p', {}, ...(k === 0 ? [element('strong', {}, mistake.name), ': '] : []), block.text)));
}

// makeMistakeBody: what the page shows of one mistake in its reader's section
function makeMistakeBody(panel, mistake) {
  const part = panel.part;
  const name = mistake.name;
  const output = (label) => element('pre', { class: 'output', role: 'region', tabindex: '0', 'aria-label': label });
  const body = {
    mistake,
    steps: null,
    right: output(() => text('mistakes.rightOutput', { reader: part.name, name })),
    wrong: output(() => text('mistakes.wrongOutput', { reader: part.name, name })),
    differs: element('p', { class: 'mistake-differs', 'aria-live': 'polite' }),
    parting: element('p', { class: 'mistake-parting' }),
    transcript: element('pre', { class: 'output', role: 'region', tabindex: '0', 'aria-label': () => text('mistakes.transcriptLabel') }),
    status: element('output', { class: 'mistake-status', id: `mistake-status-${name}` }),
    about: element('div', { class: 'mistake-about' }),
    summary: panel.summaries.get(name),
    looks: [],
    lines: new Map(),
  };
  for (const p of mistake.parts)
    p.text.split('\n').forEach((text, k) => body.lines.set(p.line + k, { text, in: p.name }));
  const caseItems = mistake.cases.map((c, k) => {
    const label = () => text(k === 0 ? 'mistakes.caseShows' : 'mistakes.caseHides', { name });
    const button = element('button', { type: 'button' }, () => text(k === 0 ? 'mistakes.loadShows' : 'mistakes.loadHides', { name }));
    button.addEventListener('click', () => loadCase({ label, file: part.card.file, missing: Boolean(c.missing),
      bytes: c.missing ? null : utf8.encode(c.bytes), mistake: name }, panel.said));
    const look = element('span', { class: 'mistake-look' });
    body.looks.push({ look, says: c.look });
    return element('li', {}, look, ' ', button);
  });
  body.source = sourceLines(mistake.text, () => text('mistakes.sourceOf', { name }));
  const sources = element('div', { class: 'side-by-side mistake-sources' },
    element('div', {}, element('h4', {}, () => text('mistakes.readerSource', { name: part.name })),
      sourceLines(part.card.parts[0].text, () => text('mistakes.sourceOf', { name: part.name }))),
    element('div', {}, element('h4', {}, () => text('mistakes.mistakeSource', { file: mistake.file })), body.source));
  body.sources = sources;
  body.element = element('div', { class: 'mistake', hidden: '' },
    body.about,
    element('ul', { class: 'mistake-cases' }, ...caseItems),
    element('div', { class: 'side-by-side' },
      element('div', {}, element('h4', {}, () => text('mistakes.printed', { name: part.name })), body.right),
      element('div', {}, element('h4', {}, () => text('mistakes.printed', { name })), body.wrong)),
    body.differs, body.parting,
    element('h4', {}, () => text('mistakes.transcript', { name })), body.transcript,
    element('p', { class: 'status-line' }, element('label', { for: body.status.id }, () => text('mistakes.status')), ' ', body.status),
    sources);
  body.view = makeStepView({ name: part.name, label: name, card: { file: part.card.file, parts: mistake.parts },
    output: body.wrong, source: sources }, { run: () => body.steps, lines: body.lines });
  makePrediction(body.view, stepViewOf(part.name));
  showAbout(body, false);
  return body;
}

// sourceLines: a source's text, one element a line, in a block named label
function sourceLines(text, label) {
  const block = element('pre', { class: 'source', lang: 'en', tabindex: '0', role: 'region', 'aria-label': label });
  fillSourceLines(block, text);
  return block;
}

// fillSourceLines: a source's text in its block, one element a line
function fillSourceLines(block, text) {
  block.replaceChildren(...text.replace(/\n$/, '').split('\n').map((line) => element('span', { class: 'src-line' }, `${line}\n`)));
}

// heldAbout: the line that stands for what a mistake's comment says is wrong, while Predict
// first holds it back
function heldAbout() {
  return text('mistakes.heldAbout');
}

// aboutLines: where what a mistake's comment says is wrong stands in its lines: from its line
// "// The mistake: " to the line before "// Headers: "; null when they hold no such comment
function aboutLines(lines) {
  const from = lines.findIndex((line) => line.startsWith('// The mistake: '));
  const to = lines.findIndex((line) => line.startsWith('// Headers: '));
  return from < 0 || to < from ? null : { from, to };
}

// withoutAbout: a mistake's text with what its comment says is wrong as one line that says it is hidden
function withoutAbout(source) {
  const lines = source.split('\n');
  const about = aboutLines(lines);
  return about ? [...lines.slice(0, about.from), heldAbout(), ...lines.slice(about.to)].join('\n') : source;
}

// partsWithoutAbout: a mistake's parts with what its comment says is wrong left out of its first
// part, which is cut in two there, each keeping its lines' numbers
function partsWithoutAbout(parts) {
  const [first, ...rest] = parts;
  const lines = first.text.split('\n');
  const about = aboutLines(lines);
  if (!about)
    return parts;
  return [{ ...first, text: [...lines.slice(0, about.from), heldAbout()].join('\n') },
    { ...first, line: first.line + about.to, text: lines.slice(about.to).join('\n') }, ...rest];
}

// markSourceLines: the lines of the two sources that the other does not have, marked: those
// outside the longest sequence of lines that the two hold in the same order
function markSourceLines(sources) {
  const [left, right] = [...sources.querySelectorAll('.source')].map((b) => [...b.querySelectorAll('.src-line')]);
  const a = left.map((l) => l.textContent.trimEnd());
  const b = right.map((l) => l.textContent.trimEnd());
  // longest[i][j]: the longest common subsequence of a from i and b from j
  const longest = Array.from({ length: a.length + 1 }, () => new Array(b.length + 1).fill(0));
  for (let i = a.length - 1; i >= 0; --i)
    for (let j = b.length - 1; j >= 0; --j)
      longest[i][j] = a[i] === b[j] ? longest[i + 1][j + 1] + 1 : Math.max(longest[i + 1][j], longest[i][j + 1]);
  const keptA = new Set();
  const keptB = new Set();
  for (let i = 0, j = 0; i < a.length && j < b.length;) {
    if (a[i] === b[j]) {
      keptA.add(i++);
      keptB.add(j++);
    } else if (longest[i + 1][j] >= longest[i][j + 1]) {
      ++i;
    } else {
      ++j;
    }
  }
  left.forEach((l, i) => l.classList.toggle('differs', !keptA.has(i)));
  right.forEach((l, j) => l.classList.toggle('differs', !keptB.has(j)));
}

// showChoice: the body of the mistake chosen in a section shown, the others hidden
function showChoice(panel) {
  for (const [name, body] of panel.bodies)
    body.element.hidden = name !== panel.select.value;
  const body = chosenBody(panel);
  if (body)
    showMistakeRun(panel, body);
}

// chosenBody: the body of the mistake chosen in a section's panel, or null
function chosenBody(panel) {
  return panel.bodies.get(panel.select.value) || null;
}

// runMistakes: each chosen mistake run on the files of the program's run on screen, with its
// reads recorded, and shown; none once stale() says that the files changed
export async function runMistakes(files, stale) {
  for (const panel of mistakePanels) {
    const body = chosenBody(panel);
    if (!body || stale())
      continue;
    const result = await runOnce(files, true, body.mistake);
    if (!stale())
      showMistake(panel, body, result);
  }
}

// forgetMistakeRuns: the files changed: the mistakes' exit statuses go until they run again
export function forgetMistakeRuns() {
  for (const panel of mistakePanels)
    for (const body of panel.bodies.values())
      body.status.textContent = '';
}

// showMistake: a mistake's run beside its reader's in the run on screen, its steps, and what
// the page shows of it (showMistakeRun)
function showMistake(panel, body, result) {
  body.result = result;
  body.steps = stepsOfRun(result);
  showMistakeRun(panel, body);
  showRunIn(body.view);
}

// heldOf: what Predict first holds back of a mistake shown beside its reader: the reader's part
// (own), and the mistake's own run (its): its transcript and exit status; both hold back the
// differences and the explanation
function heldOf(panel, body) {
  const shown = shownRun();
  return { own: heldBack(panel.part.name, shown ? shown.files : null),
    its: body.result ? outcomeHeld(body.view, body.result.files) : isPredicting(body.view) };
}

// showMistakeRun: a mistake's run beside its reader's: both parts with the lines where they
// differ marked, its whole transcript and exit status, and the read where the two part; what
// Predict first holds back stands as a line that says so
function showMistakeRun(panel, body) {
  const reader = panel.part.name;
  const result = body.result;
  const held = heldOf(panel, body);
  body.held = held;
  showAbout(body, held.own || held.its);
  if (!result)
    return;
  const right = partOfRun(shownRun(), reader);
  const wrong = partOfRun(result, reader);
  fill(body.right, held.own && right.length > 0 ? heldChunks(reader) : right);
  const heldRun = heldChunks(body.mistake.name, text('predict.showOutputOf', { name: body.mistake.name }));
  fill(body.wrong, held.its && wrong.length > 0 ? heldRun : wrong);
  fill(body.transcript, held.its ? heldRun : runChunks(result));
  body.status.textContent = held.its || result.status === null ? '' : String(result.status);
  body.parting.textContent = '';
  if (held.own || held.its) {
    body.differs.textContent = text('mistakes.differsHeld', { reader, name: body.mistake.name });
    return;
  }
  const rightLines = [...body.right.querySelectorAll('.line')];
  const wrongLines = [...body.wrong.querySelectorAll('.line')];
  const differ = [];
  for (let k = 0; k < Math.max(rightLines.length, wrongLines.length); ++k) {
    const same = rightLines[k] && wrongLines[k] && rightLines[k].textContent === wrongLines[k].textContent;
    for (const line of [rightLines[k], wrongLines[k]].filter(Boolean))
      line.classList.toggle('differs', !same);
    if (!same)
      differ.push(k + 1);
  }
  body.differs.textContent = rightLines.length === 0 && wrongLines.length === 0
    ? text('mistakes.unreached', { reader })
    : differ.length === 0 ? text('mistakes.same', { name: body.mistake.name })
    : text('mistakes.differ', { lines: names(differ.map(String)), count: differ.length });
  showParting(panel, body);
}

// showAbout: what a mistake's comment says is wrong, above and in its sources, and what each
// of its cases shows; none of it while Predict first holds it back
function showAbout(body, held) {
  if (body.aboutHeld === held)
    return;
  body.aboutHeld = held;
  body.about.replaceChildren(...(held ? [element('p', {}, ...phrase('mistakes.aboutHeld',
    { name: element('strong', {}, body.mistake.name) }))] : aboutBlocks(body.mistake)));
  body.summary.textContent = held ? text('mistakes.summaryHeld') : ofLanguage(body.mistake.summary);
  for (const { look, says } of body.looks)
    look.textContent = held ? '' : ofLanguage(says);
  fillSourceLines(body.source, held ? withoutAbout(body.mistake.text) : body.mistake.text);
  markSourceLines(body.sources);
  showSourceParts(body.view, held ? partsWithoutAbout(body.mistake.parts) : body.mistake.parts);
}

// showHeldMistakes: each chosen mistake shown again where what Predict first holds back of it
// changed
function showHeldMistakes() {
  for (const panel of mistakePanels) {
    const body = chosenBody(panel);
    const held = body && heldOf(panel, body);
    if (body && (!body.held || held.own !== body.held.own || held.its !== body.held.its))
      showMistakeRun(panel, body);
  }
}

// sayMistakesAgain: the mistakes' summaries, and each chosen one as it stands, in the page's new
// language
function sayMistakesAgain() {
  for (const panel of mistakePanels) {
    for (const [name, summary] of panel.summaries)
      summary.textContent = ofLanguage(DATA.mistakes.find((m) => m.name === name).summary);
    const body = chosenBody(panel);
    if (body) {
      body.aboutHeld = null;
      showMistakeRun(panel, body);
    }
  }
}

// showMistakesAgain: each chosen mistake's run shown again, as the whitespace switch now marks
// whitespace
export function showMistakesAgain() {
  for (const panel of mistakePanels) {
    const body = chosenBody(panel);
    if (body && body.result && shownRun() && body.result.files === shownRun().files)
      showMistake(panel, body, body.result);
  }
}

// showParting: the first read where the mistake's reads and the reader's part (what each read
// took, stored, and the stream's state after it), with a button that steps both from there
function showParting(panel, body) {
  body.parting.textContent = '';
  if (!hasSteps() || !body.steps.bytes)
    return;
  const right = parsedSteps(panel.part.name);
  const wrong = parsedSteps(panel.part.name, body.steps);
  const k = partingOf(right, wrong);
  if (k < 0) {
    body.parting.textContent = text('mistakes.sameReads', { count: String(right.length) });
    return;
  }
  const open = element('button', { type: 'button' }, text('mistakes.stepBoth'));
  open.addEventListener('click', () => {
    openSteps(stepViewOf(panel.part.name), k);
    openSteps(body.view, k);
  });
  body.parting.append(text('mistakes.parting', { k: String(k + 1), reader: counted(right.length, 'words.reads'),
    mistake: counted(wrong.length, 'words.reads') }), ' ', open);
}

// mistakeProblem: what is wrong with the mistake's name in a link, '' when it is one
function mistakeProblem(value) {
  return DATA.mistakes.some((m) => m.name === value) ? '' :
    text(DATA.mistakes.length > 0 ? 'mistakes.unknown' : 'mistakes.unknownNone',
      { value: value.length > 40 ? `${value.slice(0, 40)}…` : value, names: DATA.mistakes.map((m) => m.name).join(', ') });
}

// chooseMistake: the mistake that a link names chosen in its reader's section, and none in the
// others; the function that says what that did, in words
function chooseMistake(name) {
  for (const panel of mistakePanels) {
    panel.select.value = panel.bodies.has(name) ? name : '';
    showChoice(panel);
  }
  return () => text('mistakes.chosen', { name, reader: DATA.mistakes.find((m) => m.name === name).reader });
}

// choiceState: the mistake chosen, as a link may change it, and how to put it back
function choiceState() {
  const chosen = chosenMistake();
  return {
    values: [chosen],
    restore: () => {
      for (const panel of mistakePanels) {
        panel.select.value = panel.bodies.has(chosen) ? chosen : '';
        showChoice(panel);
      }
    },
  };
}

// chosenMistake: the mistake chosen, which a link to the files names; null when none
function chosenMistake() {
  const panel = mistakePanels.find((p) => p.select.value !== '');
  return panel ? panel.select.value : null;
}
