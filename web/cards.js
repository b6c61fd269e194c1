// cards.js: the source cards, one in each section: main's, and each reader's as src/main.cpp
// has it, with what to copy with it and a button that copies all of that as one block; and
// main's notes on its closing text

import { DATA } from './data.js';
import { element } from './dom.js';
import { say } from './notices.js';
import { ofLanguage, said, text } from './text.js';
import { names } from './words.js';

// makeCard: the source of main or of a reader, in its section
export function makeCard(part) {
  const card = part.card;
  const [own, ...needs] = card.parts;
  const code = (source) => element('pre', { class: 'source', lang: 'en' }, element('code', {}, source));
  const heading = element('h3', {}, said(card.file ? 'cards.source' : 'cards.sourceMain'),
    element('small', {}, ' ', said('cards.line', { line: String(own.line) })));
  if (!card.file) {
    part.source.append(heading, element('details', {}, element('summary', {}, said('cards.driver')), code(own.text)));
    return;
  }
  const copy = copyOf(card);
  const button = element('button', { type: 'button' }, said('cards.copy'));
  const copied = element('span', { role: 'status', class: 'copied' });
  const all = element('details', {}, element('summary', {}, said('cards.copies', { count: copy.split('\n').length - 1 })),
    code(copy));
  part.source.append(heading,
    element('p', {}, said('cards.howTo', () => ({ name: card.name, needs: names(needs.map((p) => p.name)) })), ' ', button, ' ', copied),
    code(own.text), all);
  button.addEventListener('click', () => copyBlock(copy, all, copied));
}

// copyOf: what a reader needs and the reader, as one block: its #include lines, then each
// definition its comment names, with its comment, in that order, then the reader
function copyOf(card) {
  const [own, ...needs] = card.parts;
  return card.headers.map((header) => `#include ${header}\n`).join('') +
    needs.map((p) => `\n${p.text}\n`).join('') + `\n${own.text}\n`;
}

// copyBlock: puts text on the clipboard, or, where the page may not, shows it selected for
// copying by hand
function copyBlock(block, shownIn, copied) {
  const lines = block.split('\n').length - 1;
  const select = () => {
    shownIn.open = true;
    getSelection().selectAllChildren(shownIn.querySelector('code'));
    say(copied, () => text('cards.selected'));
  };
  if (!navigator.clipboard) {
    select();
    return;
  }
  navigator.clipboard.writeText(block).then(() => say(copied, () => text('cards.copied', { count: lines })), select);
}

// makeClosingNotes: what main's section says of the closing text: the meaning of its words,
// and what happens where it waits for Enter
export function makeClosingNotes(part) {
  const words = DATA.glossary.filter((g) => DATA.closing.includes(g.word));
  part.rules.append(...words.map((g) => element('p', {}, said('cards.means', () => ({ word: element('code', { lang: 'hu' }, g.word),
    meaning: ofLanguage(g.meaning) })))),
    element('p', {}, said('cards.closingWaits', { closing: element('span', { lang: 'hu' }, DATA.closing.trim()) })));
}
