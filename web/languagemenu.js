// languagemenu.js: the select Language (Nyelv), which switches the page's language at once,
// keeping everything on screen, and the name lang= of a link, which picks the language; the
// page's address and its link carry lang= once the language was chosen (there or by a link),
// never when it came from the browser alone

import { DATA } from './data.js';
import { $ } from './dom.js';
import { languageOf, putText } from './language.js';
import { addLinkExtra, addLinkState, cut, showLink } from './links.js';
import { onLanguage, speak, text } from './text.js';

// Whether the language on screen was chosen, in the select or by a link's lang=
let chosen = false;

// makeLanguageMenu: the select wired, the name lang= of the links, what a link changes of the
// language for its Undo, and page.html's own texts said again in each new language
export function makeLanguageMenu() {
  const languages = Object.keys(DATA.texts);
  chosen = languageOf(location.hash.slice(1), navigator.languages || [], languages).from === 'link';
  const menu = $('language');
  menu.value = document.documentElement.lang;
  menu.addEventListener('change', () => {
    chosen = true;
    choose(menu.value);
    showLink();
  });
  addLinkExtra('lang', {
    check: (value) => (languages.includes(value) ? '' : text('language.unknown', { value: cut(value), languages: languages.join(', ') })),
    open: (value) => {
      chosen = true;
      choose(value);
      return null;
    },
    now: () => (chosen ? document.documentElement.lang : null),
  });
  onLanguage(() => document.querySelectorAll('[data-text]').forEach((place) => putText(place, text(place.dataset.text))));
  addLinkState(() => {
    const [language, was] = [document.documentElement.lang, chosen];
    return {
      values: [language, was],
      restore: () => {
        chosen = was;
        choose(language);
      },
    };
  });
}

// choose: the page in language, and the select showing it
function choose(language) {
  $('language').value = language;
  if (language !== document.documentElement.lang)
    speak(language);
}
