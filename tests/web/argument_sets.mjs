// Command lines to hold the page's core to the native command line with: a table of cases
// chosen by hand (every option, every family and form, refusals, bad input, long and odd
// words, header instants past 2^31) and many more drawn from pools of good and bad values by
// a seeded generator, so every run tries the same ones.

// Header instants: the page passes one to every run.
const kEpochs = ['0', '1', '86399', '951782400', '2147483647', '2147483648', '4294967295',
    '4294967296', '4102444800', '253402300799'];
const kBadEpochs = ['253402300800', '99999999999999999999', '-1', '1e9', ' 1', '', 'x'];

const kCycles = ['1', '2', '3', '4', '5', '9', '11', '12', '13', '255', '256', '257', '1000',
    '2000', '65535', '65536', '452956', '123456789', '60937860', '60937859', '587465768',
    '587465769', '1662061283', '2124356164', '2147483646', '2147483647'];
const kBadCycles = ['0', '-1', '+5', '1.5', '1e3', '2147483648', '99999999999999999999', 'abc',
    '', ' 5', '5 ', '0x10', '\uff11\uff12', '1,000'];
const kMhz = ['4', '3.58', '20', '0.032768', '4.', '.5', '10000', '1', '48'];
const kBadMhz = ['0', 'abc', '', '1e400', '-4', '4,0', ' 4', '4MHz'];
const kMs = ['1', '1000', '0.001', '0.5', '100', '10', '100000'];
const kBadMs = ['-1', '99999999999', 'abc', '', '0', '1e-3', '0.0001'];
const kClocks = ['4MHz', '32.768kHz', '3.579545MHz', '20MHz', '1Hz', '8MHz', '48MHz',
    '0.5MHz', '1000kHz', '3.579545 MHz'];
const kBadClocks = ['0Hz', '4mhz', '4', 'MHz', '4 GHz', '', '1.2.3MHz', '-4MHz'];
const kTimes = ['1ms', '1s', '7cycles', '1.5ms', '100s', '10us', '1us', '250ns', '4cycles',
    '12cycles', '2147483647cycles', '0.1s', '20ms', '3600s', '1.000001s'];
const kBadTimes = ['3cycles', '0cycles', '2147483648cycles', '1x', 'ms', '', '1 ms', '1e3ms',
    '1MS', '100000s', '-1ms', '1ns'];
const kNames = ['Wait', 'Wait1ms', 'x_y', 'DEMORA', '_d', 'A'.repeat(32), 'Vako0'];
const kBadNames = ['9a', 'a-b', 'A'.repeat(33), '\u00f1', 'two words', '', 'a'.repeat(29)];
const kRegisters = ['R0,R1,R2', 'A1,B1,C1,D1', 'x', 'c0,c1', 'Vako1,Vako0,Vako2'];
const kBadRegisters = ['a,a', ',', 'R0,,R2', '9r', 'r'.repeat(33), 'a,b,c,d,e'];
const kDeclares = ['cblock', 'none', 'cblock=0x40', 'cblock=64', 'cblock=0xFFF', 'cblock=0X20',
    'cblock=0'];
const kBadDeclares = ['cblock=0x1000', 'cblock=', 'heap', 'CBLOCK', 'cblock=0x', 'cblock=-1'];
const kFamilies = ['midrange', 'enhanced', 'baseline', 'pic18'];
const kLanguages = ['es', 'en'];
const kBadLanguages = ['fr', 'EN', ''];
const kBadFamilies = ['PIC18', 'avr', '', 'mid-range'];
const kParts = ['16f877a', 'pic16f877a', 'PIC16F877A', 'p16f84a', '12f509', '16f1827',
    'PIC18F45K22', '18f452', 'nosuch'];
const kRounds = ['nearest', 'up', 'down'];
const kBadRounds = ['sideways', '', 'Up'];
const kPrints = ['listing', 'period', 'cycles'];
const kBadPrints = ['all', '', 'Cycles'];

// Arguments that no option reads, words past the table and the shapes of a broken command line.
const kOddWords = ['--bogus', '-x', 'stray', '--', '-', '--include=1', '--any-count=yes',
    '--Cycles', '\u2028', 'tab\there', 'new\nline', '\x7f\x01', '\u{1F600}', '\\', "it's",
    'x'.repeat(5000)];

// The cases chosen by hand: [args, epoch].
const kTable = [
    [['--cycles', '2000'], '0'],
    [['--cycles', '2000'], '2147483648'],
    [['--cycles', '2000'], '253402300799'],
    [['--cycles', '2000'], '253402300800'],
    [['--cycles', '2000'], 'x'],
    [['--cycles', '2000'], ''],
    [['--cycles=2000'], '1'],
    [['--cycles', '60937860'], '0'],
    [['--cycles', '60937860', '--any-count'], '0'],
    [['--cycles', '60937860', '--include'], '0'],
    [['--cycles', '1662061283', '--any-count', '--include'], '4294967296'],
    [['--cycles', '2147483647', '--any-count', '--family', 'pic18'], '0'],
    [['--include', '--compact', '--clock', '4MHz', '--delay', 'A1=20us', '--delay', 'A2=1ms',
      '--delay', 'A3=100ms', '--delay', 'A4=13cycles'], '0'],
    [['--module', '--compact', '--family', 'pic18', '--delay', 'A1=2576cycles'], '0'],
    [['--compact', '--cycles', '2000'], '0'],
    [['--include', '--clock', '3.579545MHz', '--delay-w', 'Wms=1ms', '--lang', 'en'], '0'],
    [['--include', '--delay-w', 'Wq=9cycles'], '0'],
    [['--include', '--delay-w', 'Wq=1ms'], '0'],
    [['--cycles', '3', '--include'], '0'],
    [['--cycles', '4', '--include'], '0'],
    [['--cycles', '11', '--include', '--family', 'baseline'], '0'],
    [['--cycles', '5', '--name', '9a'], '0'],
    [['--cycles', '5', '--name', '-a'], '0'],
    [['--cycles', '5', '--name=-a'], '0'],
    [['--cycles', '-5'], '0'],
    [['--cycles=-5'], '0'],
    [['--cycles'], '0'],
    [['--cycles', '--include'], '0'],
    [['--cycles', '5', '--cycles', '6'], '0'],
    [['--cycles', '5', '--mhz', '4', '--ms', '1'], '0'],
    [['--cycles', '5', '--delay', '7cycles'], '0'],
    [['--mhz', '3.58', '--ms', '1000'], '0'],
    [['--mhz', '3.58', '--print', 'period'], '0'],
    [['--mhz', '3.58', '--ms', '1000', '--print', 'cycles'], '0'],
    [['--mhz', '4', '--ms', '99999999999'], '0'],
    [['--mhz', '0', '--ms', '1'], '0'],
    [['--mhz', '1e400', '--ms', '1'], '0'],
    [['--mhz', '4'], '0'],
    [['--ms', '4'], '0'],
    [['--print', 'period', '--cycles', '5'], '0'],
    [['--print', 'cycles', '--cycles', '5'], '0'],
    [['--clock', '3.579545MHz', '--delay', '1s'], '0'],
    [['--clock', '4MHz', '--delay', 'Wait1ms=1ms', '--delay', 'Wait1s=1s', '--include'], '0'],
    [['--clock', '4MHz', '--delay', 'x=1ms', '--delay', 'x=2ms'], '0'],
    [['--clock', '4MHz', '--delay', '=1ms'], '0'],
    [['--clock', '4MHz', '--delay', 'Vako0=1ms', '--include'], '0'],
    [['--delay', '1ms'], '0'],
    [['--delay', '7cycles', '--round', 'up'], '0'],
    [['--clock', '6MHz', '--delay', '100s', '--print', 'cycles'], '0'],
    [['--clock', '3MHz', '--delay', '1us', '--round', 'down'], '0'],
    [['--clock', '3MHz', '--delay', '1us', '--round', 'up'], '0'],
    [['--clock', '3MHz', '--delay', '1us', '--round', 'nearest'], '0'],
    [['--clock', '4MHz'], '0'],
    [['--round', 'up', '--cycles', '5'], '0'],
    [['--cycles', '5', '--declare', 'none'], '0'],
    [['--cycles', '2000', '--include', '--declare', 'none'], '0'],
    [['--cycles', '2000', '--include', '--declare', 'cblock=0x70', '--family', 'enhanced'], '0'],
    [['--cycles', '2000', '--include', '--registers', 'a,b,c', '--name', 'Pause'], '0'],
    [['--cycles', '2000000', '--registers', 'a'], '0'],
    [['--cycles', '2000', '--registers', 'a,a'], '0'],
    [['--cycles', '2000', '--family', 'pic19'], '0'],
    [['--cycles', '2000', '--part', '16f877a'], '0'],
    [['--cycles', '2000', '--include', '--part', 'PIC18F45K22'], '0'],
    [['--cycles', '2000', '--part', '16f877a', '--family', 'pic18'], '0'],
    [['--cycles', '2000', '--part', 'nosuch'], '0'],
    [['--cycles', '2000', '--module'], '0'],
    [['--cycles', '2000', '--module', '--part', '16f877a'], '0'],
    [['--cycles', '2000', '--module', '--include'], '0'],
    [['--cycles', '2000', '--no-clrwdt'], '0'],
    [['--cycles', '2000', '--include', '--no-clrwdt'], '0'],
    [['--help'], '0'],
    [['-h'], '0'],
    [['--version'], '0'],
    [['--bogus', '--help'], '0'],
    [['--help', '--version'], '0'],
    [['--version', '--help'], '0'],
    [['--mhz', '--help'], '0'],
    [['--help=1'], '0'],
    [[], '0'],
    [[''], '0'],
    [['--name', ''], '0'],
    [['--cycles', '2000', '--name', ''], '0'],
    [['--cycles', '2000', '--registers', ''], '0'],
    [['--cycles', 'x'.repeat(5000)], '0'],
    [['--cycles', '2000', '--name', 'n'.repeat(10000)], '0'],
    [['--clock', '4MHz', ...Array.from({ length: 40 }, (_, i) => ['--delay', `d${i}=${i + 1}ms`]).flat(),
      '--include'], '0'],
    [['--cycles', '2000', '--registers', Array.from({ length: 100 }, (_, i) => `r${i}`).join(',')],
     '0'],
    [['--cycles', '\u{1F600}'], '0'],
    [['--cycles', 'new\nline'], '0'],
    [['--delay', '\x01\x02cycles'], '0'],
    [['--family', '\u2028'], '0'],
    [['--cycles', '2000', 'stray'], '0'],
    [['--cycles', '2000', '-'], '0'],
    [['--cycles', '2000', '--'], '0'],
];

// A generator of 32-bit values (mulberry32): the same sequence for the same seed everywhere.
function Random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

function DrawnSets(count, seed) {
    const random = Random(seed);
    const chance = (p) => random() < p;
    const pick = (list) => list[Math.floor(random() * list.length)];
    // Mostly good values, now and then a bad one.
    const value = (good, bad, badChance = 0.08) => (chance(badChance) ? pick(bad) : pick(good));
    const sets = [];
    for (let n = 0; n < count; ++n) {
        const args = [];
        // An option and its value as two words, or as one joined by '='.
        const option = (name, text) => {
            if (chance(0.15)) {
                args.push(`--${name}=${text}`);
            } else {
                args.push(`--${name}`, text);
            }
        };
        const road = random();
        if (road < 0.35) {
            option('cycles', value(kCycles, kBadCycles));
        } else if (road < 0.55) {
            option('mhz', value(kMhz, kBadMhz));
            if (chance(0.95)) {
                option('ms', value(kMs, kBadMs));
            }
        } else if (road < 0.93) {
            if (chance(0.85)) {
                option('clock', value(kClocks, kBadClocks));
            }
            const delays = 1 + Math.floor(random() * (chance(0.3) ? 6 : 1));
            for (let d = 0; d < delays; ++d) {
                const time = value(kTimes, kBadTimes);
                const name = delays > 1 || chance(0.4) ? value(kNames, kBadNames, 0.05) : '';
                option('delay', name === '' ? time : `${name}${delays > 1 ? d : ''}=${time}`);
            }
            if (chance(0.3)) {
                option('round', value(kRounds, kBadRounds));
            }
        }
        if (chance(0.08)) {
            option('print', value(kPrints, kBadPrints));
        }
        const include = chance(0.4);
        if (include) {
            args.push('--include');
        }
        if (chance(0.08)) {
            args.push('--module');
        }
        if (chance(0.2)) {
            option('name', value(kNames, kBadNames));
        }
        if (chance(0.15)) {
            option('registers', value(kRegisters, kBadRegisters));
        }
        if (chance(include ? 0.3 : 0.02)) {
            option('declare', value(kDeclares, kBadDeclares));
        }
        if (chance(0.35)) {
            option('family', value(kFamilies, kBadFamilies));
        }
        if (chance(0.15)) {
            option('lang', value(kLanguages, kBadLanguages));
        }
        if (chance(0.08)) {
            option('part', pick(kParts));
        }
        if (chance(0.25)) {
            args.push('--any-count');
        }
        if (chance(0.08)) {
            args.push('--no-clrwdt');
        }
        if (chance(0.04)) {
            args.splice(Math.floor(random() * (args.length + 1)), 0, pick(kOddWords));
        }
        if (chance(0.02)) {
            args.push(pick(['--help', '--version', '-h']));
        }
        sets.push([args, value(kEpochs, kBadEpochs, 0.05)]);
    }
    return sets;
}

// Every case: the table's, then `drawn` more from the generator.
export function ArgumentSets(drawn = 520, seed = 2026) {
    return [...kTable, ...DrawnSets(drawn, seed)];
}
