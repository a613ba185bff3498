/*
 * Holds the fixed word lists and small record tables that the sample rows are built from. Each one
 * is an inline constant in one namespace, so every file that includes the header shares a single
 * definition of each array. Most lists are plain string arrays. The structured tables point at
 * each other by position or by code: Topic::type indexes CourseTypes, QuestionBank::topic indexes
 * Topics, and Equipments pairs a topic prefix with a resource code. The three inline functions
 * resolve those codes by linear search and return -1 when nothing matches. Nothing here changes at
 * run time, so a given index always names the same word.
 */
#pragma once

// The names, places, course topics and question banks the sample data is made of.
// Kept apart from the generator so its logic reads in one sitting.

#include <QtGlobal>
#include <iterator>

namespace SampleWords {

// There are 48 female and 48 male first names, so an index that is valid for one list is also
// valid for the other.
inline const char* const FemaleNames[] = {
    "Mary",      "Patricia", "Jennifer", "Linda",    "Elizabeth", "Barbara",  "Susan",   "Jessica",
    "Sarah",     "Karen",    "Lisa",     "Nancy",    "Betty",     "Margaret", "Sandra",  "Ashley",
    "Kimberly",  "Emily",    "Donna",    "Michelle", "Carol",     "Amanda",   "Melissa", "Deborah",
    "Stephanie", "Rebecca",  "Sharon",   "Laura",    "Cynthia",   "Kathleen", "Amy",     "Angela",
    "Anna",      "Brenda",   "Pamela",   "Emma",     "Nicole",    "Helen",    "Maria",   "Sofia",
    "Priya",     "Fatima",   "Yuki",     "Ingrid",   "Olga",      "Chloe",    "Grace",   "Hannah"};
// Ends with names from several languages, as FemaleNames does, so a pick over the whole array
// gives a mixed workforce.
inline const char* const MaleNames[] = {
    "James",    "Robert",  "John",        "Michael", "David",   "William", "Richard", "Joseph",
    "Thomas",   "Charles", "Christopher", "Daniel",  "Matthew", "Anthony", "Mark",    "Donald",
    "Steven",   "Paul",    "Andrew",      "Joshua",  "Kenneth", "Kevin",   "Brian",   "George",
    "Timothy",  "Ronald",  "Edward",      "Jason",   "Jeffrey", "Ryan",    "Jacob",   "Gary",
    "Nicholas", "Eric",    "Jonathan",    "Stephen", "Larry",   "Justin",  "Scott",   "Brandon",
    "Carlos",   "Luis",    "Wei",         "Raj",     "Omar",    "Hiroshi", "Lars",    "Dmitri"};
// Surnames serve both sexes. With 96 of them and 48 first names per sex, there are 48 × 96 = 4,608
// distinct full names per sex, so names built only from these lists must repeat long before
// 100,000 employees.
inline const char* const LastNames[] = {
    "Smith",     "Johnson",  "Williams",  "Brown",    "Jones",      "Garcia",   "Miller",   "Davis",
    "Rodriguez", "Martinez", "Hernandez", "Lopez",    "Gonzalez",   "Wilson",   "Anderson", "Thomas",
    "Taylor",    "Moore",    "Jackson",   "Martin",   "Lee",        "Perez",    "Thompson", "White",
    "Harris",    "Sanchez",  "Clark",     "Ramirez",  "Lewis",      "Robinson", "Walker",   "Young",
    "Allen",     "King",     "Wright",    "Scott",    "Torres",     "Nguyen",   "Hill",     "Flores",
    "Green",     "Adams",    "Nelson",    "Baker",    "Hall",       "Rivera",   "Campbell", "Mitchell",
    "Carter",    "Roberts",  "Gomez",     "Phillips", "Evans",      "Turner",   "Diaz",     "Parker",
    "Cruz",      "Edwards",  "Collins",   "Reyes",    "Stewart",    "Morris",   "Morales",  "Murphy",
    "Cook",      "Rogers",   "Ortiz",     "Morgan",   "Cooper",     "Peterson", "Bailey",   "Reed",
    "Kelly",     "Howard",   "Kim",       "Ward",     "Richardson", "Watson",   "Brooks",   "Wood",
    "Bennett",   "Gray",     "Hughes",    "Price",    "Patel",      "Schmidt",  "Novak",    "Kowalski",
    "Larsen",    "Tanaka",   "Chen",      "Singh",    "Okafor",     "Haddad",   "Fischer",  "Rossi"};

// Keeps a city, its state and its digit strings in one entry, so picking one entry gives parts of
// an address that agree with each other.
struct City {
    const char* name;
    const char* state;
    // Both zip and area hold only three digits, not a complete code.
    const char* zip;
    const char* area;
};
// Twelve cities, each in a different state, so no two entries share a state.
inline const City Cities[] = {{"Springfield", "IL", "627", "217"}, {"Columbus", "OH", "432", "614"},
                              {"Austin", "TX", "787", "512"},      {"Denver", "CO", "802", "303"},
                              {"Portland", "OR", "972", "503"},    {"Raleigh", "NC", "276", "919"},
                              {"Madison", "WI", "537", "608"},     {"Sacramento", "CA", "958", "916"},
                              {"Nashville", "TN", "372", "615"},   {"Richmond", "VA", "232", "804"},
                              {"Boise", "ID", "837", "208"},       {"Salt Lake City", "UT", "841", "801"}};
// Sixteen street names with no city attached, so any street can be paired with any City entry.
inline const char* const Streets[] = {"Maple Street", "Oak Avenue",      "Cedar Lane",      "Park Road",
                                      "Main Street",  "Elm Street",      "Lake Drive",      "Hillcrest Road",
                                      "Pine Court",   "Sunset Avenue",   "River Road",      "Church Street",
                                      "Mill Road",    "Highland Avenue", "Washington Blvd", "Meadow Way"};
// Six free-text notes; they depend on no other table.
inline const char* const EmployeeNotes[] = {
    "Works night shifts.",         "Member of the safety committee.",
    "Part-time, 30 hours a week.", "First aid responder for building 2.",
    "Speaks Spanish and English.", "Mentor for new employees."};
// "Married" appears twice, so a uniform pick over these five entries gives it two times in five
// and each other status one time in five.
inline const char* const MaritalStatuses[] = {"Single", "Married", "Married", "Divorced", "Widowed"};
inline const char* const BloodTypes[] = {"O+", "A+", "B+", "AB+", "O-", "A-", "B-", "AB-"};

// Describes one department with the titles of its three levels: one manager title, one supervisor
// title and three staff titles. That gives five titles per department.
struct DepartmentBase {
    const char* code;
    const char* name;
    // The weights add up to 42. Production at 8 therefore stands for about 19% of the workforce,
    // and each weight-1 department for about 2.4%.
    int weight; // share of the workforce
    const char* manager;
    const char* supervisor;
    // The array has a fixed size of three. If an entry listed fewer titles, the missing ones would
    // be null pointers.
    const char* staff[3];
};
// Sixteen departments with distinct codes. Some codes, such as FIN and IT, also appear in
// CourseTypes, but the two tables are separate lists.
inline const DepartmentBase Departments[] = {
    {"ADM",
     "Administration",
     2,
     "Administration Manager",
     "Office Supervisor",
     {"Administrative Assistant", "Receptionist", "Office Clerk"}},
    {"FIN",
     "Finance",
     2,
     "Finance Manager",
     "Accounting Supervisor",
     {"Accountant", "Payroll Specialist", "Financial Analyst"}},
    {"HR",
     "Human Resources",
     1,
     "Human Resources Manager",
     "HR Supervisor",
     {"HR Generalist", "Recruiter", "Training Coordinator"}},
    {"IT",
     "Information Technology",
     2,
     "IT Manager",
     "IT Team Leader",
     {"Systems Administrator", "Software Developer", "Help Desk Technician"}},
    {"PROD",
     "Production",
     8,
     "Production Manager",
     "Shift Supervisor",
     {"Machine Operator", "Assembler", "Production Planner"}},
    {"QA",
     "Quality Assurance",
     3,
     "Quality Manager",
     "Quality Supervisor",
     {"Quality Inspector", "Quality Engineer", "Lab Technician"}},
    {"SALES",
     "Sales and Marketing",
     4,
     "Sales Manager",
     "Sales Team Leader",
     {"Sales Representative", "Account Manager", "Marketing Specialist"}},
    {"LOG",
     "Logistics",
     4,
     "Logistics Manager",
     "Warehouse Supervisor",
     {"Forklift Operator", "Shipping Clerk", "Inventory Controller"}},
    {"MAINT",
     "Maintenance",
     3,
     "Maintenance Manager",
     "Maintenance Supervisor",
     {"Maintenance Technician", "Electrician", "Mechanic"}},
    {"RND",
     "Research and Development",
     2,
     "R&D Manager",
     "Project Leader",
     {"Research Engineer", "Design Engineer", "Lab Assistant"}},
    {"PUR",
     "Purchasing",
     1,
     "Purchasing Manager",
     "Purchasing Supervisor",
     {"Buyer", "Purchasing Assistant", "Supplier Quality Specialist"}},
    {"CS",
     "Customer Service",
     3,
     "Customer Service Manager",
     "Service Team Leader",
     {"Customer Service Agent", "Service Technician", "Complaints Coordinator"}},
    {"LEGAL",
     "Legal and Compliance",
     1,
     "Legal Manager",
     "Compliance Supervisor",
     {"Compliance Officer", "Legal Counsel", "Contracts Administrator"}},
    {"HSE",
     "Health, Safety and Environment",
     1,
     "HSE Manager",
     "Safety Supervisor",
     {"Safety Officer", "Environmental Specialist", "Occupational Nurse"}},
    {"ENG",
     "Engineering",
     3,
     "Engineering Manager",
     "Lead Engineer",
     {"Process Engineer", "Mechanical Engineer", "CAD Drafter"}},
    {"FAC",
     "Facilities",
     2,
     "Facilities Manager",
     "Facilities Supervisor",
     {"Custodian", "Security Guard", "Groundskeeper"}}};
// Eight site names; Buildings is a separate list and shares one name with this one.
inline const char* const Sites[] = {"North Plant", "South Plant",  "East Warehouse", "West Branch",
                                    "Harbor Site", "Valley Plant", "Airport Depot",  "Lakeside Office"};

// Mixes school degrees and professional certificates in one list of fifteen, so a single pick can
// give either kind.
inline const char* const Educations[] = {"High School Diploma",
                                         "Associate Degree in Electronics Technology",
                                         "Associate Degree in Business Administration",
                                         "Bachelor of Science in Mechanical Engineering",
                                         "Bachelor of Science in Computer Science",
                                         "Bachelor of Arts in Psychology",
                                         "Bachelor of Business Administration",
                                         "Bachelor of Science in Chemistry",
                                         "Master of Business Administration",
                                         "Master of Science in Industrial Engineering",
                                         "Diploma in Accounting",
                                         "Certified Welder (AWS D1.1)",
                                         "Project Management Professional (PMP)",
                                         "Six Sigma Green Belt",
                                         "Certified Safety Professional (CSP)"};
// Eight schools that do not depend on Educations, so any school can be paired with any
// qualification.
inline const char* const Schools[] = {
    "State University", "Community College",          "Technical Institute", "Polytechnic University",
    "City College",     "Evening School of Business", "Online University",   "Professional Association"};
// Twelve company names that do not depend on Cities or Departments.
inline const char* const Companies[] = {"Northwind Manufacturing",
                                        "Contoso Logistics",
                                        "Fabrikam Industries",
                                        "Litware Systems",
                                        "Tailspin Components",
                                        "Adventure Works",
                                        "Wingtip Supplies",
                                        "Proseware Inc.",
                                        "Coho Foods",
                                        "Alpine Tools",
                                        "Blue Yonder Freight",
                                        "Woodgrove Services"};
inline const char* const ExperienceNotes[] = {"Left for a position closer to home.",
                                              "Led a team of five.",
                                              "Seasonal contract.",
                                              "Responsible for the site's ISO 9001 documents.",
                                              "Trained new hires on the line.",
                                              ""};

// A course type is only a code and a display name. Topics refer to one by its position in
// CourseTypes.
struct CourseType {
    const char* code;
    const char* name;
};
// Order matters here: Topic::type stores a position, so inserting or reordering entries changes
// the course type of existing topics.
inline const CourseType CourseTypes[] = {{"SAFE", "Health and Safety"},
                                         {"QUAL", "Quality"},
                                         {"TECH", "Technical Skills"},
                                         {"IT", "Information Technology"},
                                         {"MGMT", "Management and Leadership"},
                                         {"COMP", "Compliance"},
                                         {"SOFT", "Personal Skills"},
                                         {"ORIENT", "Orientation"},
                                         {"LANG", "Languages"},
                                         {"ENV", "Environment"},
                                         {"FIN", "Finance"},
                                         {"SALES", "Sales"},
                                         {"CUST", "Customer Service"},
                                         {"MAINT", "Maintenance"},
                                         {"LOG", "Logistics"},
                                         {"HR", "Human Resources"},
                                         {"ENG", "Engineering"},
                                         {"LAB", "Laboratory"},
                                         {"PROJ", "Project Management"},
                                         {"ETHIC", "Ethics"}};

// One training subject, with the facts that stay the same whichever Variant is applied to it.
struct Topic {
    // The prefixes in Topics are distinct and are matched as text by Equipments and equipmentFor,
    // so renaming a prefix here must be repeated there.
    const char* prefix; // at most four letters: codes are "PREF-101"
    const char* name;
    // Every value in Topics lies between 0 and 7, within the twenty CourseTypes entries; nothing
    // here checks the range.
    int type; // index into CourseTypes
    double hours;
    const char* standard;
    // For example, Forklift Operation has 36 and is renewed every three years, Fire Safety has 12
    // and is renewed yearly, and Internal Auditing has 0 and is taken once.
    int recertification; // months, 0 = once
    const char* audience;
    // One sentence that states what a trainee can do after the course.
    const char* goals;
};
// Order matters: QuestionBank::topic counts positions in this array, where 1 is Fire Safety and
// Evacuation and 5 is Information Security Awareness. Moving entries would pair the question banks
// with the wrong subjects.
inline const Topic Topics[] = {
    {"ORI", "New Employee Orientation", 7, 8, "", 0, "every new employee in the first week",
     "Know the company's organisation, house rules and safety basics, and whom to ask."},
    {"FIRE", "Fire Safety and Evacuation", 0, 4, "NFPA 10", 12, "all employees",
     "Use a portable extinguisher correctly and leave the building by the right route when the alarm "
     "sounds."},
    {"FA", "First Aid and CPR", 0, 8, "OSHA 1910.151", 24, "appointed first aid responders",
     "Give first aid and CPR until professional help arrives; use an AED."},
    {"FORK", "Forklift Operation", 0, 16, "OSHA 1910.178", 36, "forklift drivers and warehouse staff",
     "Inspect a forklift before each shift, load it within its rated capacity and drive it safely."},
    {"ISO", "ISO 9001 Awareness", 1, 6, "ISO 9001:2015", 0, "all employees",
     "Explain the quality management system and one's own part in it."},
    {"SEC", "Information Security Awareness", 3, 2, "ISO/IEC 27001:2022", 12,
     "everyone with a computer account",
     "Recognise phishing, protect passwords and report security incidents at once."},
    {"LEAD", "Leadership for New Supervisors", 4, 16, "", 0, "newly appointed supervisors",
     "Lead a team: set goals, delegate, give feedback and handle conflict."},
    {"ETH", "Code of Conduct and Ethics", 5, 2, "Company Code of Conduct", 12, "all employees",
     "Know the code of conduct and how to raise a concern without fear of retaliation."},
    {"LOTO", "Lockout/Tagout", 0, 4, "OSHA 1910.147", 12, "maintenance and production staff",
     "Isolate every energy source before maintenance and verify zero energy."},
    {"IA", "Internal Auditing", 1, 16, "ISO 19011:2018", 0, "internal auditors",
     "Plan, conduct and report an internal audit of the management system."},
    {"XLS", "Spreadsheets for Business", 3, 8, "", 0, "office staff",
     "Build reliable spreadsheets with formulas, tables and charts."},
    {"TIME", "Time Management", 6, 4, "", 0, "all employees",
     "Plan the working week, set priorities and reduce interruptions."},
    {"HAZ", "Hazard Communication", 0, 3, "OSHA 1910.1200", 12, "everyone who handles chemicals",
     "Read labels and safety data sheets and handle chemicals safely."},
    {"SPC", "Statistical Process Control", 1, 12, "ISO 7870-2:2023", 0, "production and quality staff",
     "Keep control charts and react correctly to out-of-control signals."},
    {"PM", "Project Management Fundamentals", 4, 16, "ISO 21502:2020", 0, "project leaders",
     "Plan a project's scope, schedule, budget and risks and track its progress."},
    {"ELEC", "Electrical Safety", 0, 8, "NFPA 70E", 36, "electricians and maintenance technicians",
     "Work safely on or near electrical equipment and choose the right protective equipment."},
    {"GMP", "Good Manufacturing Practice", 1, 6, "21 CFR 211", 12, "production and warehouse staff",
     "Follow hygiene, documentation and change rules of good manufacturing practice."},
    {"WELD", "Welding Safety", 2, 8, "ANSI Z49.1", 24, "welders and their helpers",
     "Prevent burns, fumes and fires during welding and cutting."},
    {"PLC", "PLC Programming Basics", 2, 24, "IEC 61131-3", 0, "maintenance technicians and engineers",
     "Read, change and test simple PLC programs."},
    {"PRES", "Presentation Skills", 6, 8, "", 0, "anyone who presents to groups",
     "Prepare and deliver a clear, well-timed presentation."},
    {"CUST", "Customer Service Excellence", 6, 6, "", 0, "customer-facing staff",
     "Handle requests and complaints so that customers come back."},
    {"DP", "Data Protection Basics", 5, 3, "GDPR", 24, "everyone who handles personal data",
     "Collect, keep and share personal data only as the law allows."},
    {"ENV", "Environmental Awareness", 5, 3, "ISO 14001:2015", 0, "all employees",
     "Reduce waste and energy use and respond to spills."},
    {"ERGO", "Office Ergonomics", 0, 2, "", 0, "office staff",
     "Set up a workstation that prevents strain and injury."},
    {"CONF", "Confined Space Entry", 0, 8, "OSHA 1910.146", 12, "entrants, attendants and supervisors",
     "Enter a permit-required confined space safely and plan its rescue."},
    {"NEG", "Negotiation Skills", 6, 8, "", 0, "buyers and sales staff",
     "Prepare a negotiation and reach agreements that last."},
    {"HIRE", "Interviewing and Hiring", 4, 6, "", 0, "managers who hire",
     "Run fair, structured interviews and choose the best candidate."},
    {"PMNT", "Preventive Maintenance", 2, 12, "ISO 55001:2014", 0, "maintenance staff",
     "Plan and carry out preventive maintenance to keep equipment available."},
    {"LEAN", "Lean Six Sigma Yellow Belt", 1, 24, "ISO 13053-1:2011", 0,
     "team members in improvement projects",
     "Take part in improvement projects using DMAIC and basic lean tools."},
    {"CRAN", "Overhead Crane Operation", 0, 8, "OSHA 1910.179", 36, "crane operators and riggers",
     "Rig loads and operate an overhead crane safely."}};
// Taken from the array's length at compile time, so it follows additions to Topics without further
// edits; std::size is why <iterator> is included.
inline constexpr int TopicCount = int(std::size(Topics));

// A flavour of a topic, such as a refresher or an advanced course, with its own length factor.
struct Variant {
    const char* label;
    // A multiplier on Topic::hours. For example, Fire Safety's 4 hours × 0.5 for Refresher gives
    // 2, and PLC Programming Basics' 24 hours × 1.5 for Advanced gives 36.
    double hoursFactor;
};
// The first entry keeps the factor at 1.0; the others halve, raise by half or double the hours, or
// leave them unchanged.
inline const Variant Variants[] = {{"", 1.0},
                                   {"Refresher", 0.5},
                                   {"Advanced", 1.5},
                                   {"for Supervisors", 1.0},
                                   {"Practical Workshop", 1.0},
                                   {"Online Module", 0.5},
                                   {"Train the Trainer", 2.0}};

// "%1" and "%2" are QString::arg markers. Only the second and third steps carry one, so the other
// six read the same for every course.
inline const char* const ActionSteps[] = {"Welcome, introductions and course objectives",
                                          "Why %1 matters: incidents and lessons learned",
                                          "Requirements of %2",
                                          "Demonstration by the instructor",
                                          "Hands-on exercise in small groups",
                                          "Case study and discussion",
                                          "Written knowledge check",
                                          "Course evaluation and certificates"};

// A purchasable item: a code, a display name, and the cost of one unit of the kind named in unit.
struct Resource {
    const char* code;
    const char* name;
    // The price for a single unit; for example, three hotel nights cost 3 × 120 = 360.
    double cost;
    const char* unit;
};
// Codes here are what Equipments names in its resource column. Positions matter too, because
// resourceIndex returns a position and isEquipment reads by one.
inline const Resource Resources[] = {{"ROOM", "Training room rental", 150, "day"},
                                     {"PROJ", "Projector and screen", 25, "day"},
                                     {"HAND", "Printed handbook", 12.5, "piece"},
                                     {"CERT", "Certificate printing", 3, "piece"},
                                     {"CATER", "Catering", 18, "person"},
                                     {"FEXT", "Fire extinguisher refill", 45, "piece"},
                                     {"MANKN", "CPR manikin", 35, "day"},
                                     {"FORK", "Forklift rental", 220, "day"},
                                     {"LAPTOP", "Laptop rental", 30, "day"},
                                     {"ELRN", "E-learning licence", 40, "person"},
                                     {"PPE", "Protective equipment set", 60, "set"},
                                     {"BOOK", "Textbook", 55, "piece"},
                                     {"EXTTR", "External trainer fee", 95, "hour"},
                                     {"HOTEL", "Hotel night", 120, "night"},
                                     {"EXAM", "Certification exam fee", 150, "person"}};
// Like TopicCount, computed from the array, and it bounds the search in resourceIndex.
inline constexpr int ResourceCount = int(std::size(Resources));
// Equipment a course of a topic needs; other courses never get it.
struct Equipment {
    const char* topic; // Topic::prefix
    // A Resources code, not an index; equipmentFor turns it into a position through resourceIndex.
    const char* resource;
};
// Each topic prefix appears at most once, so a topic gets at most one equipment resource, while
// PPE and LAPTOP serve several topics. FORK appears in both columns, once as a topic prefix and
// once as a resource code, and the two are matched separately.
inline const Equipment Equipments[] = {{"FIRE", "FEXT"},  {"FA", "MANKN"},   {"FORK", "FORK"},
                                       {"LOTO", "PPE"},   {"HAZ", "PPE"},    {"CONF", "PPE"},
                                       {"WELD", "PPE"},   {"ELEC", "PPE"},   {"CRAN", "PPE"},
                                       {"XLS", "LAPTOP"}, {"PLC", "LAPTOP"}, {"SEC", "LAPTOP"}};

// Searches all entries of Resources in order and returns the position of the first code that
// matches, or -1 for an unknown code. For example, "PPE" gives 10 and a code not in the table
// gives -1.
inline int resourceIndex(const char* code) {
    for (int i = 0; i < ResourceCount; ++i)
        if (qstrcmp(Resources[i].code, code) == 0)
            return i;
    return -1;
}
// The resource argument must lie between 0 and ResourceCount - 1, because it reads Resources
// without a check. It is true only for the resources named in Equipments: FEXT, MANKN, FORK, PPE
// and LAPTOP. For example, 10 (PPE) gives true and 0 (ROOM) gives false.
inline bool isEquipment(int resource) {
    // Compares against every Equipments row before returning false, which is twelve string
    // comparisons for a resource that is not equipment.
    for (const Equipment& e : Equipments)
        if (qstrcmp(e.resource, Resources[resource].code) == 0)
            return true;
    return false;
}
// Finds the first Equipments row whose topic matches the prefix and returns that resource's
// position in Resources. For example, "HAZ" maps to "PPE" and gives 10, and "ORI" has no row and
// gives -1. It also returns -1 if the row names a code that Resources lacks.
inline int equipmentFor(const char* topicPrefix) {
    for (const Equipment& e : Equipments)
        if (qstrcmp(e.topic, topicPrefix) == 0)
            return resourceIndex(e.resource);
    return -1;
}

// A shared shape for short lookup lists: a code, a display name and a free-text note.
struct Kind {
    const char* code;
    const char* name;
    const char* notes;
};
// Ten event types with distinct codes; the notes column carries text for only three of them.
inline const Kind EventTypes[] = {{"CLASS", "Classroom session", ""},
                                  {"WORK", "Workshop", "Small groups, hands-on."},
                                  {"ONLINE", "Live online session", "Link sent with the invitation."},
                                  {"DRILL", "Practical drill", "Outdoors or on the shop floor."},
                                  {"EXAM", "Examination", ""},
                                  {"REFR", "Refresher session", ""},
                                  {"SEMINAR", "Seminar", ""},
                                  {"FIELD", "Field exercise", ""},
                                  {"LAB", "Laboratory session", ""},
                                  {"TOUR", "Site tour", ""}};
// Eight outside training providers, listed separately from Companies.
inline const char* const Providers[] = {"SafeWork Consulting",      "Northstar Quality Academy",
                                        "BrightPath Learning",      "Keystone Technical Institute",
                                        "Summit Leadership Group",  "ClearView Compliance",
                                        "Ironclad Safety Services", "Pinnacle IT Training"};
// Six room names that carry no building; Buildings is a separate list.
inline const char* const Classrooms[] = {"Training Room A", "Training Room B", "Conference Room 1",
                                         "Workshop Hall",   "Computer Lab",    "Safety Training Yard"};
inline const char* const Buildings[] = {"Main Building", "North Plant", "South Plant", "Warehouse",
                                        "Head Office"};
// Free-text notes that do not depend on any topic or position.
inline const char* const RequirementNotes[] = {
    "Required within 30 days of hire",  "Renew as the course requires",
    "Before operating equipment alone", "Recommended",
    "Required for promotion",           ""};
// "Mandatory" appears twice, so a uniform pick over these five entries gives it two times in five.
inline const char* const Categories[] = {"Mandatory", "Mandatory", "Recommended", "Optional", "Compliance"};
inline const char* const Audits[] = {"Internal audit IA-2025-03", "Customer audit 2025",
                                     "ISO surveillance audit", "Insurance inspection", ""};
// Four notes, one of which ("Lunch is provided.") matches the CATER resource by meaning only;
// nothing links the two.
inline const char* const EventNotes[] = {"Session requested by the department manager.",
                                         "Make-up session for employees absent last time.",
                                         "Bring safety shoes and glasses.", "Lunch is provided."};
inline const char* const TrainerComments[] = {
    "Good participation throughout.", "Group needed more time for the exercise.",
    "Two participants should repeat the practical part.", "Room was too small for the group.",
    "Excellent questions from the group."};
// Remarks about a single trainee, kept apart from TrainerComments, which describe a whole session.
inline const char* const TraineeComments[] = {
    "Excellent practical work.", "Needs to repeat the written test.", "Absent for part of the session.",
    "Asked for the advanced course.", "Late arrival."};
inline const char* const Locations[] = {"Online", "Vendor site, Chicago", "Hotel conference center",
                                        "Customer site", "Regional training center"};
// Five notes that do not depend on any topic or date.
inline const char* const RequestNotes[] = {
    "Needed for the new production line.", "Certificate expires next quarter.",
    "Agreed in the annual review.", "Prefer a date after the inventory count.",
    "Replaces the course missed in spring."};
// Five role names; they are plain text here and carry no rights.
inline const char* const Roles[] = {"Administrator", "Training Manager", "Department Manager", "Instructor",
                                    "Read Only"};

// Every question has exactly four answers, fixed by the array size. If fewer were listed, the
// missing ones would be null pointers.
struct Question {
    const char* text;
    const char* answers[4]; // the first is right
};
struct QuestionBank {
    // A position in Topics, not a prefix. Bank 1 belongs to Fire Safety and Evacuation and bank 3
    // to Forklift Operation, as their questions show.
    int topic;
    // Every bank holds exactly five questions, fixed by the array size.
    Question questions[5];
};
// Only Topics 1 to 5 have a bank here, one each. The other topics have none in this array, and
// GenericQuestions fits any topic.
inline const QuestionBank Banks[] = {
    {1,
     {{"What do you do first when you discover a fire?",
       {"Raise the alarm", "Collect your belongings", "Open all windows", "Finish your task"}},
      {"What does the P in PASS stand for?",
       {"Pull the pin", "Push the handle", "Point upwards", "Press twice"}},
      {"Which extinguisher is safe on an electrical fire?",
       {"Carbon dioxide", "Water", "Foam on live equipment", "Wet chemical"}},
      {"Where do you go when the evacuation alarm sounds?",
       {"To the assembly point", "To the canteen", "Back to your car", "To the roof"}},
      {"May you use the elevator during a fire?",
       {"No, use the stairs", "Yes, if it is quick", "Only going down", "Only with a colleague"}}}},
    {2,
     {{"What is the first step at an emergency scene?",
       {"Check that the scene is safe", "Start CPR at once", "Move the casualty", "Give water"}},
      {"How many chest compressions come before two rescue breaths?", {"30", "5", "15", "50"}},
      {"How do you stop severe bleeding?",
       {"Apply direct pressure", "Raise the legs", "Give something to drink", "Wash the wound"}},
      {"What does AED stand for?",
       {"Automated external defibrillator", "Advanced emergency device", "Air exchange device",
        "Automatic electric dressing"}},
      {"How should you cool a burn?",
       {"Under cool running water for 20 minutes", "With ice", "With butter", "It needs no cooling"}}}},
    {3,
     {{"When do you inspect the forklift?",
       {"Before every shift", "Once a month", "Only after an accident", "When it looks dirty"}},
      {"How do you travel with a load that blocks your view?",
       {"Drive in reverse", "Lean out to the side", "Drive faster", "Ask a colleague to ride on the forks"}},
      {"Where must the forks be when the truck is parked?",
       {"Lowered to the floor", "Raised to chest height", "Fully raised", "It does not matter"}},
      {"What tells you the truck's rated capacity?",
       {"The data plate", "The fuel gauge", "The tyre size", "The colour of the truck"}},
      {"May passengers ride on a forklift?",
       {"No, never", "Yes, on the forks", "Yes, if they hold on", "Only supervisors"}}}},
    {4,
     {{"What is the main aim of ISO 9001?",
       {"Consistently meet customer requirements", "Lower taxes", "Replace all procedures", "Cut staff"}},
      {"What is a nonconformity?",
       {"Not meeting a requirement", "A customer complaint about prices", "A new product", "An audit plan"}},
      {"What does PDCA stand for?",
       {"Plan, Do, Check, Act", "Prepare, Deliver, Control, Audit", "Process, Data, Customer, Action",
        "Plan, Decide, Correct, Approve"}},
      {"Who is responsible for quality?",
       {"Everyone in the company", "Only the quality manager", "Only the auditors", "The customer"}},
      {"Why do we keep records?",
       {"To show that requirements were met", "To fill the archive", "Because paper is cheap",
        "To replace training"}}}},
    {5,
     {{"An e-mail asks you to confirm your password by a link. What do you do?",
       {"Report it as phishing", "Click and confirm", "Forward it to colleagues", "Reply with the password"}},
      {"Which password is the strongest?",
       {"A long passphrase of unrelated words", "Your birthday", "Password123", "Your name"}},
      {"What do you do when you leave your desk?",
       {"Lock the screen", "Leave it open", "Switch off the monitor only", "Ask a colleague to watch it"}},
      {"You find a USB stick in the car park. What do you do?",
       {"Hand it to IT unopened", "Plug it in to find the owner", "Keep it", "Throw it away"}},
      {"When do you report a security incident?",
       {"At once", "At the end of the month", "Only if data was lost", "Never"}}}}};
// Ten questions that fit any topic, with "%1" as a QString::arg marker inside the quotes. The
// right answer to "Which rules apply" is only the marker "%2", so it has no text of its own until
// a value is filled in.
inline const Question GenericQuestions[] = {
    {"Whom do you contact when a step taught in \"%1\" cannot be followed?",
     {"Your supervisor", "Nobody; skip the step", "A customer", "The canteen"}},
    {"How often must \"%1\" be repeated?",
     {"As the training requirements of your position say", "Never", "Every week", "Only after an accident"}},
    {"Where are the written procedures for \"%1\" kept?",
     {"In the company's document system", "Nowhere; they are passed on orally", "At the trainer's home",
      "In the visitor book"}},
    {"What do you do after completing \"%1\"?",
     {"Apply what was learned and ask when unsure", "Forget it until the next course",
      "Teach others without approval", "Change the procedures yourself"}},
    {"Which rules apply to \"%1\"?",
     {"%2", "None at all", "Only those the trainee likes", "The rules of another company"}},
    {"What do you check before starting work covered by \"%1\"?",
     {"The procedure and the equipment", "Nothing; speed matters most", "Only the weather",
      "The canteen menu"}},
    {"Who signs off that you completed \"%1\"?",
     {"The instructor or the training coordinator", "Any colleague", "You alone", "Nobody"}},
    {"What happens when you fail the test of \"%1\"?",
     {"You repeat the course or the test", "Nothing", "You pass anyway", "The course is removed"}},
    {"Where is your attendance of \"%1\" recorded?",
     {"In the training records", "Nowhere", "On a sticky note", "In a private diary"}},
    {"Why does the company hold \"%1\"?",
     {"So that work is done safely and right", "To fill the calendar", "Because it is cheap",
      "For no reason"}}};

} // namespace SampleWords
