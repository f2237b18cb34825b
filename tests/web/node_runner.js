// Runs a test program of the web build under node, in this process. The tests named in
// skipped_tests.txt cannot run there; each is reported as skipped, with its reason.
'use strict';
const fs = require('fs');
const path = require('path');

const [program, ...args] = process.argv.slice(2);

function skipReason(test) {
  const list = fs.readFileSync(path.join(__dirname, 'skipped_tests.txt'), 'utf8');
  for (const line of list.split('\n')) {
    const match = /^(\S+)\s+(.+)$/.exec(line);
    if (!match || line.startsWith('#')) continue;
    const pattern = new RegExp('^' + match[1].replace(/[.]/g, '\\.').replace(/\*/g, '.*') + '$');
    if (pattern.test(test)) return match[2];
  }
  return null;
}

const filter = args.find((arg) => arg.startsWith('--gtest_filter='));
const reason = filter && skipReason(filter.slice('--gtest_filter='.length));
if (reason) {
  console.log(`[  SKIPPED ] ${filter.slice('--gtest_filter='.length)}: ${reason}`);
} else {
  process.argv = [process.argv[0], program, ...args];
  require(path.resolve(program));
}
