// notices.js: what the page says of what a control did, beside that control and announced to
// screen readers, gone when what it speaks of changes, with a button that undoes what it speaks
// of where there is one

import { element } from './dom.js';
import { onLanguage, text } from './text.js';

// The notices on screen: the element each stands in, what it speaks of ('files': the files on
// screen; 'paste': the text of the Paste a link field), the function that gives its words, and
// what its Undo calls (or null)
const notices = [];

// noticePlace: a new place for notices, announced when its text changes
export function noticePlace(tag = 'p') {
  return element(tag, { class: 'notice', role: 'status', 'aria-live': 'polite' });
}

// say: the words that words() gives (a text, or texts and nodes) in place, speaking of about,
// with an Undo button that calls undo (when given); what place said before goes.  words() is
// called again when the language changes, so that the notice is said in the new one.
export function say(place, words, about = 'files', undo = null) {
  forgetAt(place);
  const notice = { place, about, words, undo };
  notices.push(notice);
  put(notice);
}

// put: a notice's words, and its Undo, in its place
function put(notice) {
  notice.place.replaceChildren(...[].concat(notice.words()));
  if (notice.undo) {
    const button = element('button', { type: 'button' }, text('notices.undo'));
    button.addEventListener('click', notice.undo);
    notice.place.append(' ', button);
  }
}

onLanguage(() => notices.forEach(put));

// forget: every notice that speaks of about, with its Undo
export function forget(about) {
  for (const notice of notices.filter((n) => n.about === about))
    forgetAt(notice.place);
}

// forgetAt: the notice in place, if there is one
function forgetAt(place) {
  const at = notices.findIndex((n) => n.place === place);
  if (at < 0)
    return;
  notices.splice(at, 1);
  place.textContent = '';
}
