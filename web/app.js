// app.js: the page's start: the sections made and each feature put into them, the features
// wired together (what a run feeds, the controls at the top), the files of the page's address
// (or those the browser kept, or the samples) shown, and the first run

import { busy } from './busy.js';
import { makeCard, makeClosingNotes } from './cards.js';
import { makeCasePicker } from './cases.js';
import { DATA } from './data.js';
import { $ } from './dom.js';
import { editors, makeEditor, replaceFiles, showFile, showMarks, snapshot } from './editors.js';
import { files, setFile } from './files.js';
import { makeLanguageMenu } from './languagemenu.js';
import { copyLink, findWorkBy, openLink, openPasted } from './links.js';
import { marking } from './marks.js';
import { forgetMistakeRuns, makeMistakePanels, runMistakes } from './mistakes.js';
import { forget } from './notices.js';
import { carryPainted, takePainted, unmarkPainted } from './painted.js';
import { makePart, partOf, parts } from './parts.js';
import { makePredictions } from './predict.js';
import { makeReadLinks } from './readlinks.js';
import { makeRules, ruleCases, showRules } from './rules.js';
import { feedRuns, forgetRun, program, run } from './run.js';
import { keep, reopen, stored, storedWork } from './saving.js';
import { forgetSteps, makeStepViews, showSteps } from './stepview.js';
import { onLanguage, text } from './text.js';
import { show, shownRun } from './transcript.js';
import { makeUnseenNotes, showUnseen, unseenCases } from './unseennotes.js';
import { showWhitespace } from './whitespace.js';

// start: the sections made and the controls wired, the files of the page's address (or those
// the browser kept, or the samples) shown, and the first run; the body's data-busy, there from
// the first paint, stays on until that run is shown
async function start() {
  busy('starting', true);
  const painted = takePainted();
  const kept = stored();  // read while the page is made
  program();
  feedRuns({
    snapshot,
    keep,
    show: (result) => {
      showRun(result);
      unmarkPainted();
    },
    showSteps,
    runMore: runMistakes,
    forgetSteps,
    forgetMore: forgetMistakeRuns,
  });
  DATA.cards.forEach(makePart);
  files.forEach((file, index) => editors.push(makeEditor(file, index, partOf(file).file)));
  parts.forEach(makeCard);
  makeClosingNotes(parts[0]);
  parts.forEach(makeRules);
  makeStepViews();
  makePredictions();
  makeReadLinks();
  makeMistakePanels();
  makeLanguageMenu();
  onLanguage(() => {  // what the page shows of the run on screen, said again in the new language
    editors.forEach(showMarks);
    if (shownRun())
      showRun(shownRun());
  });
  makeUnseenNotes();
  makeCasePicker([...ruleCases(), ...unseenCases()]);
  carryPainted(painted, parts, editors);
  findWorkBy(storedWork);
  $('run').addEventListener('click', () => {
    forgetRun();
    run();
  });
  $('reset').addEventListener('click', () => replaceFiles($('notice'),
    () => files.forEach((file) => setFile(file, file.sample)), () => text('app.reset')));
  $('whitespace').addEventListener('change', showWhitespace);
  $('copy-link').addEventListener('click', copyLink);
  $('open-link').addEventListener('click', openPasted);
  $('paste').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      openPasted();
    }
  });
  $('paste').addEventListener('input', () => forget('paste'));
  // the address the learner went to, even if the page has since put its own in its place (it
  // follows the step views a moment after they move)
  window.addEventListener('hashchange', async (event) => {
    if (!await openLink(new URL(event.newURL).hash.slice(1), $('paste-notice'), 'address'))
      keep(snapshot());  // the address back to the files on screen
  });
  editors.forEach(showFile);
  document.body.classList.toggle('show-whitespace', marking());
  if (!await reopen(kept))
    run();
  busy('starting', false);
}

// showRun: a run on screen, with its rules' cases and the notes on its files' unseen bytes
function showRun(result) {
  show(result);
  showRules();
  showUnseen(result);
}

start();
