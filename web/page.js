// page.js: the page around the program: the five input files, kept as bytes; a run of the
// program on them after every change; the transcript and, beside it, the source of what made
// each part; links that carry the files.  Everything from a file or a link goes into the page as
// text (textContent, text nodes, attribute values), never as markup.
'use strict';

(function page() {
  const DATA = JSON.parse(document.getElementById('data').textContent);
  const utf8 = new TextEncoder();
  const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
  const strict = new TextDecoder('utf-8', { ignoreBOM: true, fatal: true });
  const $ = (id) => document.getElementById(id);

  // The files, in the order the program reads them: name, reader, sample bytes, bytes now,
  // missing or not, and the line end its text box stands for (CR LF or LF).
  const files = DATA.files.map((f) => ({
    name: f.name,
    reader: f.reader,
    sample: fromBase64(f.sample),
    bytes: fromBase64(f.sample),
    missing: false,
    crlf: false,
  }));
  files.forEach((file) => { file.crlf = hasCrlf(file.bytes); });

  // --- Bytes ------------------------------------------------------------------------------

  // fromBase64: the bytes of base64 text
  function fromBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i)
      bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // toBase64url: bytes in base64url without padding (RFC 4648 section 5)
  function toBase64url(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // fromBase64url: the bytes of base64url text, padded or not; null when it is not base64url
  function fromBase64url(text) {
    const bare = text.replace(/=+$/, '');
    if (!/^[A-Za-z0-9_-]*$/.test(bare) || bare.length % 4 === 1)
      return null;
    return fromBase64(bare.replace(/-/g, '+').replace(/_/g, '/'));
  }

  // sameBytes: whether a and b hold the same bytes
  function sameBytes(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // joinBytes: the byte arrays given, one after the other
  function joinBytes(...parts) {
    const all = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
    let at = 0;
    for (const part of parts) {
      all.set(part, at);
      at += part.length;
    }
    return all;
  }

  // hex: bytes as two hex digits each, separated by blanks
  function hex(bytes) {
    return Array.from(bytes, (b) => b.toString(16).toUpperCase().padStart(2, '0')).join(' ');
  }

  // utf8Pieces: bytes split as the standard TextDecoder reads them: runs of well-formed UTF-8
  // ({text}), and each ill-formed sequence that it replaces with one U+FFFD ({bad})
  function utf8Pieces(bytes) {
    const pieces = [];
    let start = 0;
    let i = 0;
    while (i < bytes.length) {
      const length = sequenceLength(bytes, i);
      if (length > 0) {
        i += length;
        continue;
      }
      const end = i + badLength(bytes, i);
      if (start < i)
        pieces.push({ text: decoder.decode(bytes.subarray(start, i)) });
      pieces.push({ bad: bytes.subarray(i, end) });
      i = end;
      start = end;
    }
    if (start < bytes.length)
      pieces.push({ text: decoder.decode(bytes.subarray(start)) });
    return pieces;
  }

  // sequenceLength: the length of the well-formed UTF-8 sequence at bytes[i], 0 if there is none
  function sequenceLength(bytes, i) {
    const [length, low, high] = leadOf(bytes[i]);
    if (length === 1)
      return 1;
    if (length === 0 || i + length > bytes.length)
      return 0;
    for (let k = 1; k < length; ++k) {
      const b = bytes[i + k];
      if (b < (k === 1 ? low : 0x80) || b > (k === 1 ? high : 0xbf))
        return 0;
    }
    return length;
  }

  // badLength: how many bytes from bytes[i] the decoder replaces with one U+FFFD: the lead byte
  // and the continuation bytes that still fitted it (the longest start of a sequence)
  function badLength(bytes, i) {
    const [length, low, high] = leadOf(bytes[i]);
    let k = 1;
    while (k < length && i + k < bytes.length &&
           bytes[i + k] >= (k === 1 ? low : 0x80) && bytes[i + k] <= (k === 1 ? high : 0xbf))
      ++k;
    return k;
  }

  // leadOf: for a sequence's first byte, its length (0: it starts none) and the range of the
  // byte after it
  function leadOf(b) {
    if (b < 0x80) return [1, 0, 0];
    if (b >= 0xc2 && b <= 0xdf) return [2, 0x80, 0xbf];
    if (b === 0xe0) return [3, 0xa0, 0xbf];
    if (b === 0xed) return [3, 0x80, 0x9f];
    if (b >= 0xe1 && b <= 0xef) return [3, 0x80, 0xbf];
    if (b === 0xf0) return [4, 0x90, 0xbf];
    if (b >= 0xf1 && b <= 0xf3) return [4, 0x80, 0xbf];
    if (b === 0xf4) return [4, 0x80, 0x8f];
    return [0, 0, 0];
  }

  // --- A file as text ---------------------------------------------------------------------

  // hasCrlf: whether the bytes hold a CR LF
  function hasCrlf(bytes) {
    return bytes.some((b, i) => b === 13 && bytes[i + 1] === 10);
  }

  // textOf: the text a text box shows for bytes whose line ends are CR LF (crlf) or LF, or null
  // when a text box can't hold them byte for byte
  function textOf(bytes, crlf) {
    let text;
    try {
      text = strict.decode(bytes);
    } catch (e) {
      return null;
    }
    if (text.includes('\0'))
      return null;
    if (!crlf)
      return text.includes('\r') ? null : text;
    const lines = text.replace(/\r\n/g, '\n');
    return /[\r]/.test(lines) || lines.split('\n').length !== text.split('\r\n').length ? null : lines;
  }

  // bytesOf: the bytes of a text box's text, each line end as CR LF (crlf) or LF
  function bytesOf(text, crlf) {
    return utf8.encode(crlf ? text.replace(/\n/g, '\r\n') : text);
  }

  // editableText: the text that editing bytes a text box can't hold starts from
  function editableText(bytes, crlf) {
    const text = decoder.decode(bytes).replace(/\0/g, '');
    return crlf ? text.replace(/\r\n/g, '\n').replace(/\r/g, '\n') : text.replace(/\r\n?/g, '\n');
  }

  // editingChanges: what editing bytes as text changes in them, one sentence a kind of byte
  function editingChanges(bytes, crlf) {
    const count = (test) => bytes.reduce((n, b, i) => n + (test(b, i) ? 1 : 0), 0);
    const bad = utf8Pieces(bytes).filter((piece) => piece.bad).length;
    const nul = count((b) => b === 0);
    const loneCr = count((b, i) => b === 13 && bytes[i + 1] !== 10);
    const bareLf = crlf ? count((b, i) => b === 10 && bytes[i - 1] !== 13) : 0;
    const crlfs = crlf ? 0 : count((b, i) => b === 13 && bytes[i + 1] === 10);
    const changes = [];
    const times = (n, one, many) => `${n} ${n === 1 ? one : many}`;
    if (bad > 0)
      changes.push(`${times(bad, 'sequence of bytes that is not UTF-8 becomes', 'sequences of bytes that are not UTF-8 become')} U+FFFD (the bytes EF BF BD).`);
    if (nul > 0)
      changes.push(`${times(nul, 'NUL byte is', 'NUL bytes are')} dropped.`);
    if (loneCr > 0)
      changes.push(`${times(loneCr, 'CR that is not before a LF becomes a line end', 'CRs that are not before a LF become line ends')} (${crlf ? 'CR LF' : 'LF'}).`);
    if (bareLf > 0)
      changes.push(`${times(bareLf, 'line end of a LF alone becomes', 'line ends of a LF alone become')} CR LF.`);
    if (crlfs > 0)
      changes.push(`${times(crlfs, 'CR LF line end becomes', 'CR LF line ends become')} LF.`);
    return changes;
  }

  // --- Showing text -----------------------------------------------------------------------

  // element: a new element with the given attributes and children (strings become text)
  function element(tag, attributes, ...children) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {}))
      made.setAttribute(name, value);
    for (const child of children)
      made.append(child);
    return made;
  }

  const WHITESPACE = /( +|\t|\r|\n|\v|\f|[\x00-\x08\x0e-\x1f\x7f])/;
  const CONTROLS = /(\v|\f|[\x00-\x08\x0e-\x1f\x7f])/;
  const KINDS = { '\t': 'tab', '\r': 'cr', '\n': 'lf', '\v': 'vt', '\f': 'ff' };

  // appendText: text into parent, each control character (VT and FF too) in an element of its
  // own whose style marks it, and with all, each blank, tab, CR and line end as well; the text
  // itself stays exactly as it is
  function appendText(parent, text, crlf, all) {
    for (const token of text.split(all ? WHITESPACE : CONTROLS)) {
      if (token === '')
        continue;
      const kind = token[0] === ' ' ? 'sp' : KINDS[token];
      if (kind)
        parent.append(element('span', { class: `ws ${kind}${kind === 'lf' && crlf ? ' crlf' : ''}` }, token));
      else if (CONTROLS.test(token))
        parent.append(element('span', { class: 'ctl', 'data-hex': hex([token.charCodeAt(0)]) }, token));
      else
        parent.append(token);
    }
  }

  // marking: whether the whitespace switch is on
  function marking() {
    return $('whitespace').checked;
  }

  // appendBytes: bytes into parent as appendText shows them, each sequence that is not UTF-8 as
  // U+FFFD in an element that shows the bytes' values
  function appendBytes(parent, bytes) {
    for (const piece of utf8Pieces(bytes)) {
      if (piece.bad)
        parent.append(element('span', { class: 'bad', 'data-hex': hex(piece.bad) }, '\uFFFD'));
      else
        appendText(parent, piece.text, false, true);
    }
  }

  // --- The editors ------------------------------------------------------------------------

  const editors = files.map(makeEditor);

  // makeEditor: the section that shows one file: its name, a text box or a view of its bytes,
  // and its tools
  function makeEditor(file, index) {
    const id = `file-${index}`;
    const textarea = element('textarea', { id, spellcheck: 'false', wrap: 'off', autocomplete: 'off' });
    const mirror = element('pre', { class: 'mirror', 'aria-hidden': 'true' });
    const bytesView = element('pre', { class: 'bytes', tabindex: '0', role: 'textbox', 'aria-readonly': 'true',
      'aria-label': `The bytes of ${file.name}` });
    const edit = element('button', { type: 'button' }, 'Edit as text');
    const note = element('div', { class: 'note' });
    const missing = element('input', { type: 'checkbox', 'aria-label': `${file.name} is missing` });
    const lineEnds = element('select', { 'aria-label': `Line ends of ${file.name}` },
      element('option', { value: 'lf' }, 'LF'), element('option', { value: 'crlf' }, 'CR LF'));
    const inserts = [['\t', 'Tab', 'a tab'], ['\v', 'VT', 'a vertical tab (VT)'], ['\f', 'FF', 'a form feed (FF)'],
      ['\r', 'CR', 'a carriage return (CR)']].map(([byte, label, what]) => {
      const button = element('button', { type: 'button', class: 'insert', 'aria-label': `Insert ${what} into ${file.name}` }, label);
      button.addEventListener('click', () => insert(editor, byte));
      return button;
    });
    const picker = element('input', { type: 'file', hidden: '' });
    const load = element('button', { type: 'button', 'aria-label': `Load ${file.name} from disk` }, 'Load…');
    const download = element('button', { type: 'button', 'aria-label': `Download ${file.name}` }, 'Download');
    const section = element('section', { class: 'file' },
      element('div', { class: 'file-head' },
        element('label', { for: id, class: 'name' }, file.name),
        element('span', { class: 'reader' }, `read by ${file.reader}`)),
      element('div', { class: 'editor' }, mirror, textarea),
      bytesView, note,
      element('div', { class: 'tools' },
        element('label', { class: 'switch' }, missing, 'missing'),
        element('label', { class: 'switch' }, 'line ends ', lineEnds),
        element('span', { class: 'inserts' }, 'insert ', ...inserts),
        load, picker, download));
    const editor = { file, section, textarea, mirror, bytesView, note, edit, missing, lineEnds, inserts, download };

    textarea.addEventListener('input', () => {
      file.bytes = bytesOf(textarea.value, file.crlf);
      showMirror(editor);
      changed();
    });
    textarea.addEventListener('scroll', () => {
      mirror.scrollTop = textarea.scrollTop;
      mirror.scrollLeft = textarea.scrollLeft;
    });
    edit.addEventListener('click', () => {
      file.bytes = bytesOf(editableText(file.bytes, file.crlf), file.crlf);
      showFile(editor);
      textarea.focus();
      changed();
    });
    missing.addEventListener('change', () => {
      file.missing = missing.checked;
      showFile(editor);
      changed();
    });
    lineEnds.addEventListener('change', () => {
      const text = textOf(file.bytes, file.crlf);
      file.crlf = lineEnds.value === 'crlf';
      if (text !== null)
        file.bytes = bytesOf(text, file.crlf);
      showFile(editor);
      changed();
    });
    load.addEventListener('click', () => picker.click());
    picker.addEventListener('change', async () => {
      if (picker.files.length === 0)
        return;
      setFile(file, new Uint8Array(await picker.files[0].arrayBuffer()));
      picker.value = '';
      showFile(editor);
      changed();
    });
    download.addEventListener('click', () => save(file));
    $('files').append(section);
    return editor;
  }

  // setFile: gives file the bytes, there, with the line end they use
  function setFile(file, bytes) {
    file.bytes = bytes;
    file.missing = false;
    file.crlf = hasCrlf(bytes);
  }

  // showFile: shows a file as it is now: in its text box when one can hold its bytes, else as a
  // view of its bytes with what editing it as text would change
  function showFile(editor) {
    const { file, textarea, bytesView, note } = editor;
    const text = textOf(file.bytes, file.crlf);
    editor.section.classList.toggle('is-missing', file.missing);
    editor.section.classList.toggle('as-bytes', text === null);
    editor.missing.checked = file.missing;
    editor.lineEnds.value = file.crlf ? 'crlf' : 'lf';
    textarea.disabled = file.missing;
    editor.download.disabled = file.missing;
    for (const button of editor.inserts)
      button.disabled = file.missing || text === null;
    note.textContent = '';
    if (text === null) {
      bytesView.textContent = '';
      appendBytes(bytesView, file.bytes);
      note.append(element('p', {}, 'A text box can\'t hold this file byte for byte, so it is shown as its bytes. ' +
        'Editing it as text changes it:'), element('ul', {}, ...editingChanges(file.bytes, file.crlf)
        .map((change) => element('li', {}, change))), editor.edit);
      return;
    }
    if (textarea.value !== text)
      textarea.value = text;
    textarea.rows = Math.min(12, Math.max(3, text.split('\n').length));
    showMirror(editor);
  }

  // showMirror: the markers of the text box's whitespace, in the layer under it
  function showMirror(editor) {
    editor.mirror.textContent = '';
    appendText(editor.mirror, editor.textarea.value, editor.file.crlf, marking());
    editor.mirror.scrollTop = editor.textarea.scrollTop;
    editor.mirror.scrollLeft = editor.textarea.scrollLeft;
  }

  // insert: puts byte at the text box's cursor; a CR that no text box can hold there turns the
  // file into a view of its bytes
  function insert(editor, byte) {
    const { file, textarea } = editor;
    const start = textarea.selectionStart;
    const end = textarea.selectionEnd;
    if (byte !== '\r') {
      textarea.setRangeText(byte, start, end, 'end');
      textarea.focus();
      textarea.dispatchEvent(new Event('input'));
      return;
    }
    const bytes = joinBytes(bytesOf(textarea.value.slice(0, start), file.crlf), [13],
      bytesOf(textarea.value.slice(end), file.crlf));
    file.bytes = bytes;
    if (textOf(bytes, file.crlf) === null && textOf(bytes, !file.crlf) !== null)
      file.crlf = !file.crlf;
    showFile(editor);
    if (textOf(bytes, file.crlf) === null) {
      editor.bytesView.focus();
    } else {
      textarea.focus();
      textarea.setSelectionRange(start, start);
    }
    changed();
  }

  // save: downloads the file's bytes under its name
  function save(file) {
    const url = URL.createObjectURL(new Blob([file.bytes], { type: 'application/octet-stream' }));
    const link = element('a', { href: url, download: file.name });
    link.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  // --- Running the program ----------------------------------------------------------------

  let compiled = null;

  // program: the program's compiled WebAssembly, made once for every run
  function program() {
    if (!compiled)
      compiled = WebAssembly.compile(fromBase64($('wasm').textContent.trim()));
    return compiled;
  }

  // runOnce: one run of the program, in a module of its own, on the files: what it wrote, byte
  // by byte with the stream of each (1: standard error), and its exit status
  async function runOnce(snapshot) {
    const wasm = await program();
    const bytes = [];
    const streams = [];
    const internal = [];
    let status = null;
    const module = await createZelvanor({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance));
        return {};
      },
      stdin: () => null,
      stdout: (byte) => { bytes.push(byte & 255); streams.push(0); },
      stderr: (byte) => { bytes.push(byte & 255); streams.push(1); },
      print: (text) => internal.push(text),
      printErr: (text) => internal.push(text),
      onExit: (code) => { status = code; },
      quit: (code, thrown) => {
        status = code;
        throw thrown;
      },
    });
    for (const file of snapshot)
      if (!file.missing)
        module.FS.writeFile(file.name, file.bytes);
    try {
      module.callMain([]);
    } catch (e) {
      internal.push(String(e));
    }
    return { bytes: Uint8Array.from(bytes), streams, status, internal };
  }

  let running = false;
  let again = false;

  // changed: after any change to the files: the exit status emptied, the address and link
  // updated, and a new run
  function changed() {
    $('status').textContent = '';
    const fragment = linkOf();
    history.replaceState(null, '', fragment ? `#${fragment}` : location.pathname + location.search);
    $('link').value = `${location.href.split('#')[0]}${fragment ? `#${fragment}` : ''}`;
    run();
  }

  // run: runs the program on the files as they are, and shows the run unless the files changed
  // while it ran (then it runs again)
  async function run() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    do {
      again = false;
      const snapshot = files.map((file) => ({ name: file.name, bytes: file.bytes, missing: file.missing }));
      const result = await runOnce(snapshot);
      if (!again)
        show(result);
    } while (again);
    running = false;
  }

  // --- The transcript and the cards beside it ---------------------------------------------

  const transcript = $('transcript');
  const cards = DATA.cards.map(makeCard);
  const closingCard = makeClosingCard();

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

  // --- Links ------------------------------------------------------------------------------

  // linkOf: the part after "#" of a link to the files on screen: each file that is not its
  // sample, NAME=its bytes in base64url or NAME=- for a missing file, joined by "&"
  function linkOf() {
    return files.filter((file) => file.missing || !sameBytes(file.bytes, file.sample))
      .map((file) => `${file.name}=${file.missing ? '-' : toBase64url(file.bytes)}`).join('&');
  }

  // openLink: the files a link's part after "#" names, the others their samples; says what in
  // it could not be read
  function openLink(fragment) {
    files.forEach((file) => setFile(file, file.sample));
    const problems = [];
    for (const part of fragment.split('&')) {
      if (part === '')
        continue;
      const eq = part.indexOf('=');
      const name = eq < 0 ? part : part.slice(0, eq);
      const value = eq < 0 ? '' : part.slice(eq + 1);
      const file = files.find((f) => f.name === name);
      const bytes = value === '-' ? null : fromBase64url(value);
      if (!file || eq < 0 || (value !== '-' && bytes === null)) {
        problems.push(part.length > 40 ? `${part.slice(0, 40)}…` : part);
        continue;
      }
      if (bytes === null)
        file.missing = true;
      else
        setFile(file, bytes);
    }
    editors.forEach(showFile);
    $('notice').textContent = problems.length > 0
      ? `The link holds what is not NAME=base64url or NAME=- for one of the five files: ${problems.join(', ')}` : '';
  }

  // --- The page's controls ----------------------------------------------------------------

  // The ready-made cases: the README's examples, and one for each message it can't show
  const CASES = DATA.cases.map((c) => ({ group: 'The README\'s examples', label: `${c.file}: ${c.label}`, file: c.file,
    bytes: fromBase64(c.bytes) })).concat([
    { label: 'f_str_in.txt missing', file: 'f_str_in.txt', missing: true },
    { label: 'f_array_in.txt with 101 words', file: 'f_array_in.txt',
      bytes: utf8.encode(Array.from({ length: 101 }, (_, i) => `w${i + 1}`).join(' ')) },
    { label: 'f_arrays_in.txt with CR LF line ends', file: 'f_arrays_in.txt', bytes: utf8.encode('x y\r\nz\r\n') },
    { label: 'f_str_in.txt: bytes 128 to 255', file: 'f_str_in.txt', bytes: Uint8Array.from({ length: 128 }, (_, i) => 128 + i) },
    { label: 'f_array_in.txt holding HTML', file: 'f_array_in.txt',
      bytes: utf8.encode('<b>bold</b> <img src=x onerror=alert(1)> <script>alert(2)<\/script>\n') },
  ].map((c) => ({ group: 'More cases', ...c })));

  // makeCasePicker: fills the case list, grouped
  function makeCasePicker() {
    const groups = new Map();
    CASES.forEach((c, i) => {
      if (!groups.has(c.group))
        groups.set(c.group, $('case').appendChild(element('optgroup', { label: c.group })));
      groups.get(c.group).append(element('option', { value: String(i) }, c.label));
    });
    $('load-case').addEventListener('click', () => {
      const chosen = CASES[Number($('case').value)];
      files.forEach((file) => setFile(file, file.sample));
      const file = files.find((f) => f.name === chosen.file);
      if (chosen.missing)
        file.missing = true;
      else
        setFile(file, chosen.bytes);
      editors.forEach(showFile);
      $('notice').textContent = `Loaded: ${chosen.label}; the other files are the samples.`;
      changed();
    });
  }

  // copyLink: puts the link to the files on screen on the clipboard, or selects it for copying
  function copyLink() {
    const field = $('link');
    field.select();
    const copied = () => { $('notice').textContent = 'The link is on the clipboard.'; };
    const select = () => { $('notice').textContent = 'Copy the selected link with the keyboard or the menu.'; };
    if (navigator.clipboard)
      navigator.clipboard.writeText(field.value).then(copied, select);
    else
      select();
  }

  // start: the controls wired, the files of the page's address (or the samples) shown, and the
  // first run
  function start() {
    makeCasePicker();
    $('run').addEventListener('click', () => {
      $('status').textContent = '';
      run();
    });
    $('reset').addEventListener('click', () => {
      files.forEach((file) => setFile(file, file.sample));
      editors.forEach(showFile);
      $('notice').textContent = '';
      changed();
    });
    $('whitespace').addEventListener('change', () => {
      document.body.classList.toggle('show-whitespace', marking());
      editors.forEach(showMirror);
      if (shown)
        show(shown);
    });
    $('copy-link').addEventListener('click', copyLink);
    $('open-link').addEventListener('click', () => {
      const pasted = $('paste').value.trim();
      openLink(pasted.includes('#') ? pasted.slice(pasted.indexOf('#') + 1) : pasted);
      changed();
    });
    window.addEventListener('hashchange', () => {
      openLink(location.hash.slice(1));
      changed();
    });
    window.addEventListener('resize', align);
    if (location.hash.length > 1)
      openLink(location.hash.slice(1));
    editors.forEach(showFile);
    document.body.classList.toggle('show-whitespace', marking());
    changed();
  }

  start();
})();
