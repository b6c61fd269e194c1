// head.js: the script of page.html's head, which settles the page's language before its body is
// parsed, so that the page is drawn in it from the first paint, and marks whether the run that
// build.js painted into the page may show (it may when the page opens with the samples)

import { settle } from './language.js';
import { markSamples } from './samples.js';

settle();
markSamples();
