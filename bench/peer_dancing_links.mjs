// Side-by-side runner: solves the exported exact-cover instances with the npm package
// dancing-links (find(2)), prints the per-instance ratio to our solver, and compares
// solution counts on the generated levels.
import { DancingLinks } from 'dancing-links'
import { readFileSync } from 'node:fs'

const data = JSON.parse(readFileSync(process.argv[2], 'utf8'))
const dlx = new DancingLinks()

function solve(instance) {
  const solver = dlx.createSolver({ columns: instance.columns })
  for (let i = 0; i < instance.rows.length; i++) solver.addSparseConstraint(i, instance.rows[i])
  return solver.find(2).length
}

// Microseconds per call: the median of five batches of at least ~2 ms.
function timePerCall(fn) {
  let reps = 1
  for (;;) {
    const t0 = process.hrtime.bigint()
    for (let i = 0; i < reps; i++) fn()
    if (Number(process.hrtime.bigint() - t0) > 2e6 || reps > 1 << 16) break
    reps *= 2
  }
  const batches = []
  for (let b = 0; b < 5; b++) {
    const t0 = process.hrtime.bigint()
    for (let i = 0; i < reps; i++) fn()
    batches.push(Number(process.hrtime.bigint() - t0) / 1e3 / reps)
  }
  batches.sort((a, b) => a - b)
  return batches[2]
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b)
  return v.length ? v[Math.floor(v.length / 2)] : 0
}

let failures = 0
const ratios = []
console.log('instance        ours_us   dlx_us    ratio  count')
for (const instance of data.bench) {
  const count = solve(instance)
  if (count !== instance.count) {
    console.log(`${instance.name}: count ${instance.count} here, ${count} by dancing-links`)
    failures++
  }
  const theirs = timePerCall(() => solve(instance))
  const ratio = theirs / instance.ours_us
  ratios.push(ratio)
  console.log(
    `${instance.name.padEnd(14)} ${instance.ours_us.toFixed(2).padStart(8)} ` +
      `${theirs.toFixed(2).padStart(8)} ${ratio.toFixed(1).padStart(8)}  ${count}`
  )
}
const medianRatio = median(ratios)
console.log(`median ratio over ${ratios.length} shipped plain levels: ${medianRatio.toFixed(1)}x`)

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

const goal = medianRatio >= 50
console.log(`goal: median at least 50 times faster than dancing-links find(2): ${goal ? 'ok' : 'MISSED'}`)
process.exit(goal && failures === 0 && mismatches === 0 ? 0 : 1)
