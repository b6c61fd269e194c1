// transcript.js: the transcript of a run and its sections: what each part of the program
// printed, standard error marked, and each part lined up with its card

const transcript = $('transcript');

let shown = null;

// show: a run's transcript, its exit status, and a card beside each part
function show(result) {
  shown = result;
  const runs = streamRuns(result);
  const text = runs.map((r) => r.pieces.map((p) => p.text || '\uFFFD').join('')).join('');
  const starts = sectionStarts(text);
  transcript.textContent = '';
  const marks = [];
  const errors = starts.map(() => []);
  let at = 0;
  for (const r of runs) {
    const parent = r.err ? transcript.appendChild(element('span', { class: 'err' })) : transcript;
    for (const piece of r.pieces) {
      if (piece.bad) {
        parent.append(element('span', { class: 'bad', 'data-hex': hex(piece.bad) }, '\uFFFD'));
        at += 1;
        continue;
      }
      let rest = piece.text;
      for (let k = 0; k < starts.length; ++k) {
        const cut = starts[k].at - at;
        if (starts[k].at >= at && cut < rest.length && !marks[k]) {
          appendText(parent, rest.slice(0, cut), false, marking());
          at += cut;
          rest = rest.slice(cut);
          marks[k] = parent.appendChild(element('span', { class: 'mark' }));
        }
      }
      if (r.err)
        errors[sectionAt(starts, at)].push(rest);
      appendText(parent, rest, false, marking());
      at += rest.length;
    }
  }
  $('status').textContent = result.status === null ? '' : String(result.status);
  $('notice').textContent = result.status === null ? `The program stopped unexpectedly: ${result.internal.join(' ')}` : $('notice').textContent;
  showCards(starts, marks, errors, result.status);
}

// streamRuns: what the program wrote, cut where it changes stream, each run split into UTF-8
// and the sequences that are not
function streamRuns(result) {
  const runs = [];
  let from = 0;
  for (let i = 1; i <= result.bytes.length; ++i) {
    if (i === result.bytes.length || result.streams[i] !== result.streams[from]) {
      runs.push({ err: result.streams[from] === 1, pieces: utf8Pieces(result.bytes.subarray(from, i)) });
      from = i;
    }
  }
  return runs;
}

// sectionStarts: where each part of the transcript starts: the banner (main's card), each
// reader's heading at the start of a line, and the closing text
function sectionStarts(text) {
  const starts = [{ at: 0, card: cards[0] }];
  let from = 0;
  for (let k = 1; k < cards.length; ++k) {
    const heading = `${cards[k].name}: \n`;
    let at = text.indexOf(heading, from);
    while (at > 0 && text[at - 1] !== '\n')
      at = text.indexOf(heading, at + 1);
    if (at < 0)
      return starts;
    starts.push({ at, card: cards[k] });
    from = at + heading.length;
  }
  const closing = text.indexOf(DATA.closing, from);
  if (closing >= 0 && closing + DATA.closing.length === text.length)
    starts.push({ at: closing, card: closingCard });
  return starts;
}

// sectionAt: the part of the transcript that position at lies in
function sectionAt(starts, at) {
  let k = 0;
  while (k + 1 < starts.length && starts[k + 1].at <= at)
    ++k;
  return k;
}

// align: puts each card beside the start of its part, spacing the transcript or the cards
// (only where they stand side by side)
function align() {
  const marks = align.marks || [];
  const starts = align.starts || [];
  for (const mark of marks)
    if (mark)
      mark.style.marginTop = '';
  for (const start of starts)
    start.card.section.style.marginTop = '';
  if (getComputedStyle($('cards')).gridColumnStart !== '2')
    return;
  starts.forEach((start, k) => {
    const mark = marks[k];
    const card = start.card.section;
    if (!mark)
      return;
    const line = lineTop(mark);
    const top = card.getBoundingClientRect().top;
    if (line >= top) {
      card.style.marginTop = `${line - top}px`;
      return;
    }
    // The mark is an empty inline block on the line's baseline: its top margin opens space
    // above the line once it is taller than the part of the line above the baseline
    const margin = mark.getBoundingClientRect().top - line + top - line;
    mark.style.marginTop = `${margin}px`;
    mark.style.marginTop = `${margin + top - lineTop(mark)}px`;
  });
}

// lineTop: the top of the line that a mark starts: of the character after it
function lineTop(mark) {
  const walker = document.createTreeWalker(transcript, NodeFilter.SHOW_TEXT);
  walker.currentNode = mark;
  const next = walker.nextNode();
  if (!next || next.length === 0)
    return mark.getBoundingClientRect().top;
  const range = document.createRange();
  range.setStart(next, 0);
  range.setEnd(next, 1);
  return range.getBoundingClientRect().top;
}
