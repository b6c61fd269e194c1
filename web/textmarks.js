// textmarks.js: the marks that the files' editors draw over their text: each control
// character, CR, tab, byte order mark, no-break space, zero-width character and byte that is not
// UTF-8 as a mark of its own, titled with its name; with the whitespace view, each blank and line
// end too.  The text itself stays as it is.

import { Decoration, MatchDecorator, ViewPlugin, WidgetType } from '@codemirror/view';
import { STAND_INS } from './bytes.js';
import { text } from './text.js';

// The ASCII control characters' abbreviations, by their codes, and the long names of those a
// learner meets (their entries of the catalogue)
const ABBREVIATIONS = ('NUL SOH STX ETX EOT ENQ ACK BEL BS TAB LF VT FF CR SO SI DLE DC1 DC2 DC3 DC4 NAK SYN ETB ' +
  'CAN EM SUB ESC FS GS RS US').split(' ');
const NAMES = {
  0x00: 'textmarks.null', 0x07: 'textmarks.bell', 0x08: 'textmarks.backspace', 0x09: 'textmarks.tab',
  0x0b: 'textmarks.verticalTab', 0x0c: 'textmarks.formFeed', 0x0d: 'textmarks.carriageReturn', 0x1b: 'textmarks.escape',
};
// The characters beyond ASCII that the marks name: abbreviation and name (its entry)
const WIDE = {
  0x7f: ['DEL', 'textmarks.delete'], 0xa0: ['NBSP', 'textmarks.noBreakSpace'], 0xad: ['SHY', 'textmarks.softHyphen'],
  0x200b: ['ZWSP', 'textmarks.zeroWidthSpace'], 0x200c: ['ZWNJ', 'textmarks.zeroWidthNonJoiner'],
  0x200d: ['ZWJ', 'textmarks.zeroWidthJoiner'], 0x200e: ['LRM', 'textmarks.leftToRight'], 0x200f: ['RLM', 'textmarks.rightToLeft'],
  0x2028: ['LS', 'textmarks.lineSeparator'], 0x2029: ['PS', 'textmarks.paragraphSeparator'], 0x2060: ['WJ', 'textmarks.wordJoiner'],
  0xfeff: ['BOM', 'textmarks.byteOrderMark'],
};
// The Unicode spaces that are not whitespace to >>: abbreviation and Unicode name (its entry)
const SPACES = {
  0x2000: ['NQSP', 'textmarks.enQuad'], 0x2001: ['MQSP', 'textmarks.emQuad'], 0x2002: ['ENSP', 'textmarks.enSpace'],
  0x2003: ['EMSP', 'textmarks.emSpace'], 0x2004: ['3MSP', 'textmarks.threePerEmSpace'],
  0x2005: ['4MSP', 'textmarks.fourPerEmSpace'], 0x2006: ['6MSP', 'textmarks.sixPerEmSpace'],
  0x2007: ['FSP', 'textmarks.figureSpace'], 0x2008: ['PSP', 'textmarks.punctuationSpace'],
  0x2009: ['THSP', 'textmarks.thinSpace'], 0x200a: ['HSP', 'textmarks.hairSpace'],
  0x202f: ['NNBSP', 'textmarks.narrowNoBreakSpace'], 0x205f: ['MMSP', 'textmarks.mediumMathematicalSpace'],
  0x3000: ['IDSP', 'textmarks.ideographicSpace'],
};
// What is marked: the controls but tab and line feed, DEL and C1, the characters of WIDE and
// SPACES, the invisible format characters, and the stand-ins of bytes that are not UTF-8
const MARKED = /[\x00-\x08\x0b-\x1f\x7f-\x9f\xa0\xad\u2000-\u200f\u2028-\u202f\u205f-\u2064\u2066-\u2069\u3000\ufeff\uef80-\uefff]/g;

// markOf: what the mark of a character shows (label) and its title (its name, and its code)
export function markOf(code) {
  const hex = (n, width) => n.toString(16).toUpperCase().padStart(width, '0');
  if (code >= STAND_INS && code <= STAND_INS + 0xff)
    return { label: hex(code - STAND_INS, 2), title: text('textmarks.notUtf8', { hex: hex(code - STAND_INS, 2) }) };
  if (code < 0x20)
    return { label: ABBREVIATIONS[code], title: `${text(NAMES[code] || 'textmarks.control')} (${ABBREVIATIONS[code]}, ${hex(code, 2)})` };
  if (SPACES[code])
    return { label: SPACES[code][0], title: text('textmarks.unicodeSpace', { name: text(SPACES[code][1]), code: hex(code, 4) }) };
  if (WIDE[code])
    return { label: WIDE[code][0], title: `${text(WIDE[code][1])} (${code < 0x100 ? hex(code, 2) : `U+${hex(code, 4)}`})` };
  return { label: `U+${hex(code, 4)}`, title: `${text('textmarks.control')} U+${hex(code, 4)}` };
}

// Mark: a character shown as its mark, with its name as the title in the page's language
class Mark extends WidgetType {
  constructor(code) {
    super();
    this.code = code;
    this.language = document.documentElement.lang;
  }

  eq(other) {
    return other.code === this.code && other.language === this.language;
  }

  toDOM() {
    const { label, title } = markOf(this.code);
    const span = document.createElement('span');
    span.className = this.code >= STAND_INS ? 'cm-mark cm-mark-byte' : 'cm-mark';
    span.textContent = label;
    span.title = title;
    span.setAttribute('aria-label', title);
    return span;
  }

  ignoreEvent() {
    return false;
  }
}

// LineEnd: the mark after a line's text where its line feed is, titled in the page's language
class LineEnd extends WidgetType {
  constructor() {
    super();
    this.language = document.documentElement.lang;
  }

  eq(other) {
    return other.language === this.language;
  }

  toDOM() {
    const span = document.createElement('span');
    span.className = 'cm-mark cm-mark-lf';
    span.textContent = 'LF';
    span.title = text('textmarks.lineFeed');
    return span;
  }
}

// The marks of each language the page has shown, made the first time it shows it (marksIn)
const made = new Map();

// decorating: the view plugin that draws decorator's marks over the lines in view
function decorating(decorator) {
  return ViewPlugin.define((view) => ({
    decorations: decorator.createDeco(view),
    update(update) {
      this.decorations = decorator.updateDeco(update, this.decorations);
    },
  }), { decorations: (plugin) => plugin.decorations });
}

// lineEnds: the view plugin that marks the end of each line in view but the last with lineEnd
function lineEnds(lineEnd) {
  return ViewPlugin.define((view) => {
    const marked = (v) => {
      const ends = [];
      for (const { from, to } of v.visibleRanges)
        for (let line = v.state.doc.lineAt(from); ; line = v.state.doc.line(line.number + 1)) {
          if (line.number < v.state.doc.lines)
            ends.push(lineEnd.range(line.to));
          if (line.to >= to || line.number >= v.state.doc.lines)
            break;
        }
      return Decoration.set(ends);
    };
    return {
      decorations: marked(view),
      update(update) {
        if (update.docChanged || update.viewportChanged)
          this.decorations = marked(update.view);
      },
    };
  }, { decorations: (plugin) => plugin.decorations });
}

// marksIn: the marks in the page's language: those every editor draws (always: each character
// of MARKED as its mark, and each tab), and those of the whitespace view (each blank and each
// line end)
function marksIn() {
  const language = document.documentElement.lang;
  if (!made.has(language)) {
    const marks = new Map();
    const tab = Decoration.mark({ class: 'cm-mark-tab', attributes: { title: `${text('textmarks.tab')} (TAB, 09)` } });
    const blank = Decoration.mark({ class: 'cm-mark-blank', attributes: { title: `${text('textmarks.blank')} (20)` } });
    made.set(language, {
      always: [
        decorating(new MatchDecorator({
          regexp: MARKED,
          decoration: (found) => {
            const code = found[0].charCodeAt(0);
            if (!marks.has(code))
              marks.set(code, Decoration.replace({ widget: new Mark(code) }));
            return marks.get(code);
          },
        })),
        decorating(new MatchDecorator({ regexp: /\t/g, decoration: tab })),
      ],
      whitespace: [decorating(new MatchDecorator({ regexp: / /g, decoration: blank })),
        lineEnds(Decoration.widget({ widget: new LineEnd(), side: 1 }))],
    });
  }
  return made.get(language);
}

// textMarks: the editor's marks, those of the whitespace view with all
export function textMarks(all) {
  const { always, whitespace } = marksIn();
  return all ? [always, whitespace] : always;
}
