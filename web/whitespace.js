// whitespace.js: the whitespace view: with its switch on, the blanks, tabs, CRs and line ends
// of the files, the transcript and the mistakes' runs are marked; each is shown again when the
// switch changes

import { editors, showMarks } from './editors.js';
import { marking } from './marks.js';
import { showMistakesAgain } from './mistakes.js';
import { show, shownRun } from './transcript.js';

// showWhitespace: the whitespace marked, or not, as the switch says, in the files and the runs
export function showWhitespace() {
  document.body.classList.toggle('show-whitespace', marking());
  editors.forEach(showMarks);
  if (shownRun())
    show(shownRun());
  showMistakesAgain();
}
