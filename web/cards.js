// cards.js: the source cards: main's, each reader's with what its comment names, and the
// closing text's, each with the meaning of the messages in its part

const cards = DATA.cards.map(makeCard);
const closingCard = makeClosingCard();

// makeCard: the card of main or a reader: its name, the file it reads, and its source with
// the headers and definitions its comment names
function makeCard(card) {
  const [own, ...needs] = card.parts;
  const code = (part) => element('figure', {},
    element('figcaption', {}, `${part.name}, src/main.cpp line ${part.line}`),
    element('pre', { class: 'source' }, element('code', {}, part.text)));
  const meanings = element('ul', { class: 'meanings' });
  const ending = element('p', { class: 'ending' });
  const body = [meanings, ending];
  if (card.headers && card.headers.length > 0)
    body.push(element('p', { class: 'headers' }, 'Headers: ', element('code', {}, card.headers.join(' '))));
  body.push(element('details', card.file ? { open: '' } : {}, element('summary', {},
    card.file ? 'The reader' : 'The driver, main'), code(own)));
  if (needs.length > 0)
    body.push(element('details', {}, element('summary', {}, `What to copy with it: ${needs.map((p) => p.name).join(', ')}`),
      ...needs.map(code)));
  const section = element('section', { class: 'card' },
    element('h3', {}, card.name, card.file ? element('small', {}, ` reads ${card.file}`) : ''), ...body);
  section.addEventListener('toggle', align, true);
  $('cards').append(section);
  return { name: card.name, section, meanings, ending };
}

// makeClosingCard: the card of the closing text, with its meaning
function makeClosingCard() {
  const words = DATA.glossary.filter((g) => DATA.closing.includes(g.word));
  const section = element('section', { class: 'card' }, element('h3', {}, `“${DATA.closing.trim()}”`),
    ...words.map((g) => element('p', {}, element('code', {}, g.word), ` means ${g.meaning}.`)),
    element('p', {}, 'Here the program waits for Enter. The page answers as if standard input had ended, so the run ends at once.'));
  $('cards').append(section);
  return { section, meanings: element('ul'), ending: element('p') };
}

// showCards: the cards of the parts this run printed, each with the meaning of the messages in
// its part; the others hidden
function showCards(starts, marks, errors, status) {
  const shown = new Set(starts.map((s) => s.card));
  for (const card of cards.concat([closingCard])) {
    card.section.hidden = !shown.has(card);
    card.meanings.textContent = '';
    card.ending.textContent = '';
  }
  starts.forEach((start, k) => {
    for (const line of errors[k].join('').split('\n').filter((l) => l !== ''))
      start.card.meanings.append(element('li', {}, element('code', {}, line), ` ${meaningOf(line)}`));
  });
  if (status !== 0 && status !== null && starts.length > 0)
    starts[starts.length - 1].card.ending.textContent =
      `The run ends here with exit status ${status}: what comes after is not printed, and the program does not wait for Enter.`;
  align.marks = marks;
  align.starts = starts;
  align();
}

// meaningOf: the English meaning the README gives a message, its numbers those of the message
function meaningOf(line) {
  for (const row of DATA.messages) {
    const numbers = row.message.match(/\d+/g) || [];
    const pattern = row.message.replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/\d+/g, '(-?\\d+)');
    const found = new RegExp(`^${pattern}${row.start ? '' : '$'}`).exec(line);
    if (!found)
      continue;
    let meaning = row.meaning;
    numbers.forEach((n, i) => {
      if (n !== found[i + 1])
        meaning = meaning.replace(new RegExp(`\\b${n}\\b`), found[i + 1]);
    });
    return meaning;
  }
  return '';
}
