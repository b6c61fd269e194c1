// readlinks.js: links to a read: the names predict=READER, view=READER and read=K of a link,
// which open a step view (in Predict first or not) at a read once the run's steps are there,
// and the step views in the order they were last moved, which the page's address and Copy the
// link follow (a mistake's view counted as its reader's)

import { busy } from './busy.js';
import { files } from './files.js';
import { addLinkExtra, addLinkState, cut, showLink } from './links.js';
import { say } from './notices.js';
import { isPredicting, openingAt, predictFrom, predicting } from './predict.js';
import {
  followViews, noticeOf, onScreen, openSteps, placeOf, putPlace, reached, readerOf, readsInRun, stepViewOf,
} from './stepview.js';
import { text } from './text.js';

// The step views in the order they were last moved (opened or stepped), the latest last
const moves = [];
// The timer that writes the address once the moves pause, null when none waits
let placing = null;
// The read (from 0) that a link opens each reader's view at once the run's steps are there, by
// the view; a view that waits for none is not in it
const linked = new Map();

// makeReadLinks: the names predict=, view= and read= of the links, what a link takes of the
// step views for its Undo, and the address following the views' moves
export function makeReadLinks() {
  addLinkExtra('predict', { check: readerProblem, open: predictAt, now: () => linkPlace().predict });
  addLinkExtra('view', { check: readerProblem, open: viewFrom, now: () => linkPlace().view });
  addLinkExtra('read', {
    check: readProblem, lacks: readLacks, open: () => null, now: () => linkPlace().read,
  });
  for (const file of files)
    addLinkState(() => viewState(stepViewOf(file.reader)));
  followViews({ moved, closed: placeChanged, run: openLinked });
}

// readerProblem: what is wrong with a reader's name in a link, '' when it is one
function readerProblem(value) {
  return files.some((f) => f.reader === value) ? '' :
    text('readlinks.unknownReader', { value: cut(value), readers: files.map((f) => f.reader).join(', ') });
}

// readProblem: what is wrong with read=K, '' when K is a read's number, 1 or more
function readProblem(value) {
  return /^[0-9]+$/.test(value) && Number(value) >= 1 ? '' : text('readlinks.notWhole', { value: cut(value) });
}

// readLacks: what is wrong with read= beside the other names of a link: it needs view= or
// predict=, whose step view it opens at
function readLacks(extras) {
  return extras.has('view') || extras.has('predict') ? '' :
    text('readlinks.noView');
}

// readIn: the read, from 0, that the read= of a link's extras names (0 without one)
function readIn(extras) {
  return extras.has('read') ? Number(extras.get('read')) - 1 : 0;
}

// viewState: a reader's step view as a link may change it (open or not, where it stands, the
// read a link opens it at), and how to put it back
function viewState(view) {
  const place = placeOf(view);
  const at = linked.has(view) ? linked.get(view) : null;
  return {
    values: [place.open, place.at, at],
    restore: () => {
      putPlace(view, place);
      if (at === null)
        linked.delete(view);
      else
        linked.set(view, at);
    },
  };
}

// moved: a step view was opened or stepped (by the learner or a link): the link follows it
function moved(view) {
  const at = moves.indexOf(view);
  if (at >= 0)
    moves.splice(at, 1);
  moves.push(view);
  placeChanged();
}

// placeChanged: the address and the link to the files follow the step views, at most five times
// a second (the browser limits how often a page may change its address)
function placeChanged() {
  if (placing !== null)
    return;
  placing = setTimeout(() => {
    placing = null;
    showLink();
    busy('placing', false);
  }, 200);
  busy('placing', true);
}

// linkPlace: the step views that a link to the page as it is names, for its view=, predict= and
// read=, among those on screen (or waiting to open): predict= names the one moved last in
// Predict first (else the first section with the switch on), view= the one moved last of the
// others (a mistake's counted as its reader's); read= is where predict='s view stands, or,
// without predict=, view='s
function linkPlace() {
  const placed = moves.filter((v) => pendingRead(v) !== null || onScreen(v)).reverse();
  const predictsIn = (v) => stepViewOf(readerOf(v)) === v && isPredicting(v);
  const lastPredicting = placed.find(predictsIn);
  const predict = lastPredicting ? readerOf(lastPredicting) : predicting();
  const viewed = placed.find((v) => !predictsIn(v) && readerOf(v) !== predict);
  const read = predict !== null ? placed.find((v) => predictsIn(v) && readerOf(v) === predict) : viewed;
  const at = read ? pendingRead(read) ?? placeOf(read).at : 0;
  return { predict, view: viewed ? readerOf(viewed) : null, read: at > 0 ? String(at + 1) : null };
}

// pendingRead: the read (from 0) that a link opens a view at (by view=, or in Predict first)
// once the run's steps are there; null when it waits for none
function pendingRead(view) {
  return linked.has(view) ? linked.get(view) : openingAt(view);
}

// predictAt: a link's predict=READER: that section in Predict first, its view opening at the
// link's read=, or the first; the function that says that in words
function predictAt(reader, extras) {
  const said = predictFrom(reader, readIn(extras));
  moved(stepViewOf(reader));
  return said;
}

// viewFrom: a link's view=READER: that reader's step view opens at the link's read=, or the
// first, once the run's steps are there (with predict=, read= is that section's); the function
// that says that in words (null: nothing to say)
function viewFrom(reader, extras) {
  const view = stepViewOf(reader);
  if (extras.get('predict') === reader)
    return null;
  const k = extras.has('predict') ? 0 : readIn(extras);
  linked.set(view, k);
  moved(view);
  return () => text('readlinks.opens', { reader, k: String(k + 1) });
}

// openLinked: a run's steps are in a view: a step view that a link opens opens, at the read it
// names, or at the last when the run made fewer reads, which a notice in the view says
function openLinked(view) {
  if (!linked.has(view) || !reached(view))
    return;
  const asked = linked.get(view);
  const n = readsInRun(view);
  linked.delete(view);
  openSteps(view, Math.min(asked, Math.max(n - 1, 0)));
  if (asked >= n)
    say(noticeOf(view), () => text(n === 0 ? 'readlinks.beyondNone' : 'readlinks.beyond',
      { k: String(asked + 1), reader: readerOf(view), n: String(n), count: n }));
}
