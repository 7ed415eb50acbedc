// Side-by-side runner: our solver (a child process serving timed rounds) and the npm package
// dancing-links (find(2)) answer "exactly one solution?" on the same plain 8 x 8 world levels in
// alternating rounds; prints the median ratio with its spread last. Also compares solution
// counts on the generated levels.
import { DancingLinks } from 'dancing-links'
import { spawn } from 'node:child_process'
import { readFileSync } from 'node:fs'
import { createInterface } from 'node:readline'

const [file, ourBench, assets] = process.argv.slice(2)
const data = JSON.parse(readFileSync(file, 'utf8'))
const dlx = new DancingLinks()
const rounds = 9

function solve(instance) {
  const solver = dlx.createSolver({ columns: instance.columns })
  for (let i = 0; i < instance.rows.length; i++) solver.addSparseConstraint(i, instance.rows[i])
  return solver.find(2).length
}

// Microseconds per call: the median of five batches of at least ~0.4 ms (as our side does).
function timePerCall(fn) {
  let reps = 1
  for (;;) {
    const t0 = process.hrtime.bigint()
    for (let i = 0; i < reps; i++) fn()
    if (Number(process.hrtime.bigint() - t0) > 4e5 || reps > 1 << 20) break
    reps *= 2
  }
  const batches = []
  for (let b = 0; b < 5; b++) {
    const t0 = process.hrtime.bigint()
    for (let i = 0; i < reps; i++) fn()
    batches.push(Number(process.hrtime.bigint() - t0) / 1e3 / reps)
  }
  return median(batches)
}

function median(values) {
  const v = [...values].sort((a, b) => a - b)
  return v.length ? v[Math.floor(v.length / 2)] : 0
}

// Our side: one line of microseconds per level for each "round" asked.
const ours = spawn(ourBench, ['--assets', assets, '--serve-peer'], {
  stdio: ['pipe', 'pipe', 'inherit'],
})
const lines = createInterface({ input: ours.stdout })[Symbol.asyncIterator]()
async function ourRound() {
  ours.stdin.write('round\n')
  const { value } = await lines.next()
  return value.trim().split(' ').map(Number)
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

// Rounds alternate which side goes first; each round's ratio is the median over levels.
const roundRatios = []
const oursAll = []
const theirsAll = []
for (let r = 0; r < rounds; r++) {
  let mine, theirs
  const peerRound = () => data.bench.map((instance) => timePerCall(() => solve(instance)))
  if (r % 2 === 0) {
    mine = await ourRound()
    theirs = peerRound()
  } else {
    theirs = peerRound()
    mine = await ourRound()
  }
  oursAll.push(median(mine))
  theirsAll.push(median(theirs))
  roundRatios.push(median(theirs.map((t, i) => t / mine[i])))
}
ours.stdin.end()

const sorted = [...roundRatios].sort((a, b) => a - b)
console.log(
  `per level, median over rounds: ours ${median(oursAll).toFixed(2)} us, ` +
    `dancing-links ${median(theirsAll).toFixed(2)} us`
)
console.log(
  `ratio dancing-links / ours on ${data.bench.length} plain 8x8 world levels, ${rounds} ` +
    `alternating rounds: median ${median(roundRatios).toFixed(1)}x ` +
    `(spread ${sorted[0].toFixed(1)}x .. ${sorted[sorted.length - 1].toFixed(1)}x; goal >= 100x: ` +
    `${median(roundRatios) >= 100 ? 'ok' : 'missed'})`
)
process.exit(failures === 0 && mismatches === 0 ? 0 : 1)
