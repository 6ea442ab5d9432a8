// The help text's worked example in the help text's own form: tabs between
// values, CR line ends, values as a statistics program prints them.
#pragma once

inline constexpr char kWorkedP1[] =
    ".83\t.00\t.00\t.00\t.00\r.89\t.00\t.00\t.00\t.00\r.75\t.00\t.00\t.00\t.00\r"
    ".84\t.00\t.00\t.00\t.00\r.74\t.00\t.00\t.00\t.00\r.00\t.84\t.00\t.00\t.00\r"
    ".00\t.00\t.59\t.00\t.00\r.00\t.30\t.45\t.00\t.00\r.31\t.42\t.00\t.00\t.00\r"
    ".00\t.00\t.00\t.65\t.00\r.00\t.00\t.00\t.74\t.00\r.00\t.00\t.79\t.00\t.00\r"
    ".00\t.00\t.00\t.00\t.81\r.00\t.31\t.00\t.00\t.51\r.00\t.00\t.00\t.00\t.48";
inline constexpr char kWorkedP2[] = ".85\r.79\r1.00\r.85\r.55";
inline constexpr char kWorkedResult[] =
    "0.7055\r0.7565\r0.6375\r0.714\r0.629\r0.6636\r0.59\r0.687\r0.5953\r"
    "0.5525\r0.629\r0.79\r0.4455\r0.5254\r0.264";
