// Side-by-side runner: our solver (a child process timing batches of checks when asked) and
// the npm package dancing-links (find(2)) answer "exactly one solution?" on the same plain 8 x 8
// world levels. Batches of the two sides take turns, a few milliseconds apart, so the machine's
// changes of speed fall on both; each level's ratio is the median over its pairs of batches.
// Prints the median ratio with its spread last. Also compares solution counts on the generated
// levels.
import { DancingLinks } from 'dancing-links'
import { spawn } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { createInterface } from 'node:readline'

const [file, ourBench, assets, ...ourFlags] = process.argv.slice(2)
// With --plain-copy our side runs the solver's plain copy, not the one for the bit instructions.
const copy = ourFlags.includes('--plain-copy') ? 'plain copy' : 'copy in use'
const data = JSON.parse(readFileSync(file, 'utf8'))
const dlx = new DancingLinks()
const rounds = 9
const pairs = 5 // pairs of batches per level and round
const batchNs = 4e5 // a batch lasts at least this long

function solve(instance) {
  const solver = dlx.createSolver({ columns: instance.columns })
  for (let i = 0; i < instance.rows.length; i++) solver.addSparseConstraint(i, instance.rows[i])
  return solver.find(2).length
}

function median(values) {
  const v = [...values].sort((a, b) => a - b)
  return v.length ? v[Math.floor(v.length / 2)] : 0
}

// Their side: nanoseconds for `reps` checks of level k.
function theirBatch(k, reps) {
  const instance = data.bench[k]
  const t0 = process.hrtime.bigint()
  for (let i = 0; i < reps; i++) solve(instance)
  return Number(process.hrtime.bigint() - t0)
}

// Our side: "batch k reps" on its stdin answers the nanoseconds for `reps` checks of level k.
const ours = spawn(ourBench, ['--assets', assets, '--serve-peer', ...ourFlags], {
  stdio: ['pipe', 'pipe', 'inherit'],
})
const lines = createInterface({ input: ours.stdout })[Symbol.asyncIterator]()
async function ourBatch(k, reps) {
  ours.stdin.write(`batch ${k} ${reps}\n`)
  const { value } = await lines.next()
  return Number(value.trim())
}

// Checks per batch: doubled until a batch lasts batchNs.
async function repsFor(batch) {
  let reps = 1
  while ((await batch(reps)) < batchNs && reps < 1 << 22) reps *= 2
  return reps
}

let failures = 0
for (const instance of data.bench) {
  const count = solve(instance)
  if (count !== instance.count) {
    console.log(`${instance.name}: count ${instance.count} here, ${count} by dancing-links`)
    failures++
  }
}

let mismatches = 0
const histogram = [0, 0, 0]
for (const instance of data.diff) {
  const count = solve(instance)
  histogram[Math.min(count, 2)]++
  if (count !== instance.count) mismatches++
}
console.log(
  `differential: ${data.diff.length} generated plain levels, ${mismatches} count mismatches ` +
    `(solutions 0: ${histogram[0]}, 1: ${histogram[1]}, 2+: ${histogram[2]})`
)

// Per level: its pairs of batches, the side going first alternating; the level's ratio and
// times are medians over its pairs, a round's the medians over levels.
const ourReps = []
const theirReps = []
for (let k = 0; k < data.bench.length; k++) {
  ourReps.push(await repsFor((reps) => ourBatch(k, reps)))
  theirReps.push(await repsFor((reps) => theirBatch(k, reps)))
}
const roundRatios = []
const oursAll = []
const theirsAll = []
for (let r = 0; r < rounds; r++) {
  const mine = []
  const theirs = []
  const ratios = []
  for (let k = 0; k < data.bench.length; k++) {
    const m = []
    const t = []
    for (let p = 0; p < pairs; p++) {
      if ((r + k + p) % 2 === 0) {
        m.push((await ourBatch(k, ourReps[k])) / ourReps[k])
        t.push(theirBatch(k, theirReps[k]) / theirReps[k])
      } else {
        t.push(theirBatch(k, theirReps[k]) / theirReps[k])
        m.push((await ourBatch(k, ourReps[k])) / ourReps[k])
      }
    }
    mine.push(median(m) / 1e3)
    theirs.push(median(t) / 1e3)
    ratios.push(median(t.map((x, i) => x / m[i])))
  }
  oursAll.push(median(mine))
  theirsAll.push(median(theirs))
  roundRatios.push(median(ratios))
}
ours.stdin.end()

const sorted = [...roundRatios].sort((a, b) => a - b)
console.log(
  `per level, median over rounds: ours (${copy}) ${median(oursAll).toFixed(2)} us, ` +
    `dancing-links ${median(theirsAll).toFixed(2)} us`
)
console.log(
  `ratio dancing-links / ours (${copy}) on ${data.bench.length} plain 8x8 world levels, ${rounds} ` +
    `rounds of paired batches: median ${median(roundRatios).toFixed(1)}x ` +
    `(spread ${sorted[0].toFixed(1)}x .. ${sorted[sorted.length - 1].toFixed(1)}x; goal >= 100x: ` +
    `${median(roundRatios) >= 100 ? 'ok' : 'missed'})`
)
process.exit(failures === 0 && mismatches === 0 ? 0 : 1)
