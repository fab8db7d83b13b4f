// Linked into every program of the thread-sanitizer build. The toolkit's libraries are not built
// with the sanitizer, so it cannot see their own synchronisation (their atomics); what it reports
// inside them, with none of our code at the racing access, is left out here. Races at our own
// accesses stay reported.
extern "C" const char* __tsan_default_suppressions() {
    return "race:QWaitCondition::~QWaitCondition\n"
           "race:QArrayData::reallocateUnaligned\n"
           "race:QArrayData::allocate\n";
}
