// rules.js: the rules learners ask about most, each in plain words where its reader's output
// is, with a ready-made case that shows it and a word on whether the file on screen shows it

import { decoder, joinBytes } from './bytes.js';
import { loadCase } from './cases.js';
import { DATA } from './data.js';
import { element } from './dom.js';
import { files } from './files.js';
import { noticePlace } from './notices.js';
import { parts } from './parts.js';
import { text } from './text.js';

// The rules: which readers each holds for (by what build.js found of them), what it says (its
// entry of the catalogue), the case made from the reader's sample that shows it, and whether a
// file's bytes show it now
const RULES = [
  {
    holds: (card) => card.parts.some((p) => p.name === 'readLine'),
    words: 'rules.crlf',
    label: (file) => text('rules.crlfCase', { file: file.name }),
    bytes: (sample) => crlfOf(sample),
    whitespace: true,
    now: (file) => file.crlf && text('rules.crlfNow'),
  },
  {
    holds: (card) => card.name === 'getArraysFromFile',
    words: 'rules.emptyLine',
    label: (file) => text('rules.emptyLineCase', { file: file.name }),
    bytes: (sample) => withEmptyLine(sample),
    now: (file) => /\n\r?\n/.test(decoder.decode(file.bytes)) && text('rules.emptyLineNow'),
  },
];

// crlfOf: bytes with each line end that is an LF alone made CR LF
function crlfOf(bytes) {
  const made = [];
  bytes.forEach((b, i) => {
    if (b === 10 && bytes[i - 1] !== 13)
      made.push(13);
    made.push(b);
  });
  return Uint8Array.from(made);
}

// withEmptyLine: bytes with an empty line after their first line
function withEmptyLine(bytes) {
  const lf = bytes.indexOf(10);
  return lf < 0 ? joinBytes(bytes, [10, 10]) : joinBytes(bytes.subarray(0, lf + 1), [10], bytes.subarray(lf + 1));
}

// ruleCases: the case of each rule for each file whose reader it holds for
export function ruleCases() {
  const cases = [];
  for (const rule of RULES)
    for (const file of files.filter((f) => rule.holds(DATA.cards.find((c) => c.name === f.reader))))
      cases.push({ group: () => text('rules.group'), rule, label: () => rule.label(file), file: file.name, bytes: rule.bytes(file.sample),
        whitespace: Boolean(rule.whitespace) });
  return cases;
}

// makeRules: each rule that holds for a reader, in its section, with a button for its case
export function makeRules(part) {
  const file = files.find((f) => f.reader === part.name);
  if (!file)
    return;
  const list = element('ul', { class: 'rule-list', 'aria-label': () => text('rules.of', { name: part.name }) });
  for (const c of ruleCases().filter((k) => k.file === file.name)) {
    const button = element('button', { type: 'button' }, () => text('rules.load', { label: c.label() }));
    const said = noticePlace('span');
    button.addEventListener('click', () => loadCase(c, said));
    const now = element('span', { class: 'now' });
    part.nows = (part.nows || []).concat([{ rule: c.rule, file, now }]);
    list.append(element('li', {}, () => text(c.rule.words), ' ', now, ' ', button, ' ', said));
  }
  if (list.childElementCount > 0)
    part.rules.append(list);
}

// showRules: the word on each rule whether the file on screen shows it
export function showRules() {
  for (const part of parts)
    for (const { rule, file, now } of part.nows || [])
      now.textContent = (!file.missing && rule.now(file)) || '';
}
