// start.js: the page's start, the last room: the sections made, the controls wired, the files
// of the page's address (or those the browser kept, or the samples) shown, and the first run

// start: the sections made and the controls wired, the files of the page's address (or those
// the browser kept, or the samples) shown, and the first run
async function start() {
  const kept = stored();  // read while the page is made
  program();
  DATA.cards.forEach(makePart);
  files.forEach((file, index) => editors.push(makeEditor(file, index, partOf(file).file)));
  parts.forEach(makeCard);
  makeClosingNotes(parts[0]);
  parts.forEach(makeRules);
  makeStepViews();
  makePredictions();
  makeMistakePanels();
  makeCasePicker();
  $('run').addEventListener('click', () => {
    forgetRun();
    run();
  });
  $('reset').addEventListener('click', () => replaceFiles($('notice'),
    () => files.forEach((file) => setFile(file, file.sample)), 'All five files are the samples again.'));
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
  window.addEventListener('hashchange', async () => {
    if (!await openLink(location.hash.slice(1), $('paste-notice'), 'The page\'s address'))
      keep(snapshot());  // the address back to the files on screen
  });
  editors.forEach(showFile);
  document.body.classList.toggle('show-whitespace', marking());
  if (!await reopen(kept))
    changed();
}

// showWhitespace: the whitespace marked, or not, as the switch says, in the files and the run
function showWhitespace() {
  document.body.classList.toggle('show-whitespace', marking());
  editors.forEach(showMirror);
  if (shown)
    show(shown);
  showMistakesAgain();
}

start();
